// The page's drawings: the grid of the decomposition, the final tableau,
// the trace table and the list of dependencies, each built from what the
// core put in its digest (web/worker.js hands it over). Nothing here decides:
// a mark is where the core's lists name a column.
'use strict';

const fdexplainDraw = (() => {
  // An element with `properties` set and `children` (nodes or texts) added.
  function element(tag, properties = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(properties)) {
      if (key === 'dataset') {
        Object.assign(node.dataset, value);
      } else if (key in node) {
        node[key] = value;
      } else {
        node.setAttribute(key, value);
      }
    }
    node.append(...children);
    return node;
  }

  // --- The grid -------------------------------------------------------------

  // A row per listed component, a column per listed name, ● where the
  // component holds the name; with the normal forms, its form, keys and
  // witness after the names.
  function drawGrid(table, answer) {
    const {grid, forms} = answer;
    const columns = table.querySelector('colgroup');
    columns.replaceChildren(element('col'));
    const head = element('tr', {}, element('th', {scope: 'col', className: 'corner'}, 'component'));
    grid.columns.forEach((name, k) => {
      columns.append(element('col', {className: k < grid.rColumns ? '' : 'outside'}));
      head.append(element('th', {scope: 'col', className: 'name', title: name},
                          element('span', {}, name)));
    });
    if (forms) {
      for (const title of ['normal form', 'keys', 'witness']) {
        head.append(element('th', {scope: 'col', className: 'form-head'}, title));
      }
    }
    table.tHead.replaceChildren(head);
    const body = document.createDocumentFragment();
    grid.rows.forEach((held, r) => {
      const row = element('tr', {}, element('th', {scope: 'row'}, String(r + 1)));
      const cells = new Array(grid.columns.length).fill('');
      for (const column of held) {
        cells[column - 1] = '●';
      }
      for (const mark of cells) {
        row.append(element('td', {className: mark ? 'held' : ''}, mark));
      }
      if (forms) {
        const form = forms[r];
        row.append(element('td', {className: `form form-${form.form}`}, form.form),
                   element('td', {className: 'keys'}, form.keys),
                   element('td', {className: 'witness'}, form.witness));
      }
      body.append(row);
    });
    table.tBodies[0].replaceChildren(body);
  }

  // Marks the grid's name columns with what they are to `chosen` (the
  // dependency's names as JSON texts, from the core): `left`, `right`, and
  // for a lost one `reached` and `missing`; unmarks the rest.
  function markGrid(table, keys, chosen) {
    const sets = {};
    for (const word of ['left', 'right', 'reached', 'missing']) {
      sets[word] = new Set(chosen ? chosen[word] : []);
    }
    const cells = table.querySelectorAll('thead th.name');
    const columns = table.querySelectorAll('colgroup col');
    keys.forEach((key, k) => {
      const words = Object.keys(sets).filter((word) => sets[word].has(key));
      for (const node of [cells[k], columns[k + 1]]) {
        if (words.length === 0) {
          node.removeAttribute('data-mark');
        } else {
          node.dataset.mark = words.join(' ');
        }
      }
    });
  }

  // --- The final tableau ----------------------------------------------------

  // The header "row" and the names, a row per listed component, then for a
  // lossy join the row the projections join to, a symbol under each name
  // of R.
  function drawTableau(table, columns, rows, joined) {
    const head = element('tr', {}, element('th', {scope: 'col'}, 'row'));
    for (const name of columns) {
      head.append(element('th', {scope: 'col'}, name));
    }
    table.tHead.replaceChildren(head);
    const body = document.createDocumentFragment();
    const addRow = (label, symbols, className) => {
      const row = element('tr', {className}, element('th', {scope: 'row'}, label));
      for (let place = 0; place < columns.length; ++place) {
        const symbol = symbols[place] ?? '';
        row.append(element('td', {className: symbol === 'a' ? 'distinguished' : ''}, symbol));
      }
      body.append(row);
    };
    rows.forEach((symbols, k) => addRow(String(k + 1), symbols, ''));
    if (joined) {
      addRow('joined', joined, 'joined');
    }
    table.tBodies[0].replaceChildren(body);
  }

  // --- The trace ------------------------------------------------------------

  // A row per step: its pass, its component and the names it added, those
  // of the right side ticked.
  function drawTrace(table, chosen) {
    const right = new Set(chosen.right);
    const body = document.createDocumentFragment();
    for (const step of chosen.steps) {
      const added = element('td', {className: 'added'});
      step.added.forEach((name, k) => {
        if (k > 0) {
          added.append(',');
        }
        added.append(element('span', {className: right.has(step.addedKeys[k]) ? 'right' : ''},
                             name));
      });
      body.append(element('tr', {}, element('td', {}, String(step.pass)),
                          element('td', {}, String(step.component)), added));
    }
    table.tBodies[0].replaceChildren(body);
  }

  // --- The list of dependencies ---------------------------------------------

  // Puts before `rest` an option per line of `lines` (each without its line
  // end), numbered from `first`; `preserved` holds a digit per dependency.
  function addDependencies(rest, lines, first, preserved) {
    const items = document.createDocumentFragment();
    lines.forEach((line, k) => {
      const number = first + k;
      const lost = preserved[number - 1] === '0';
      items.append(element('div', {
        role: 'option',
        tabIndex: -1,
        className: lost ? 'lost' : 'preserved',
        dataset: {dependency: String(number)},
        'aria-selected': 'false',
      }, line + '\n'));
    });
    rest.before(items);
  }

  return {element, drawGrid, markGrid, drawTableau, drawTrace, addDependencies};
})();
