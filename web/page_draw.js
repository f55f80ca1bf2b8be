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

  // Text for HTML: the few characters that would end it or an attribute.
  const escaped = (text) => text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

  // --- The grid -------------------------------------------------------------

  // A row per listed component, a column per listed name, ● where the
  // component holds the name; with the normal forms, its form, keys and
  // witness after the names. Thousands of cells: written as one HTML text,
  // which the browser parses much faster than it creates elements one by one.
  function drawGrid(table, answer) {
    const {grid, forms} = answer;
    const columns = ['<col>'];
    const head = ['<tr><th scope="col" class="corner">component</th>'];
    grid.columns.forEach((name, k) => {
      columns.push(k < grid.rColumns ? '<col>' : '<col class="outside">');
      const text = escaped(name);
      head.push(`<th scope="col" class="name" title="${text}"><span>${text}</span></th>`);
    });
    if (forms) {
      head.push(...['normal form', 'keys', 'witness'].map(
          (title) => `<th scope="col" class="form-head">${title}</th>`));
    }
    head.push('</tr>');
    const body = [];
    grid.rows.forEach((held, r) => {
      const cells = new Array(grid.columns.length).fill('<td></td>');
      for (const column of held) {
        cells[column - 1] = '<td class="held">●</td>';
      }
      body.push(`<tr><th scope="row">${r + 1}</th>`, ...cells);
      if (forms) {
        const form = forms[r];
        body.push(`<td class="form form-${escaped(form.form)}">${escaped(form.form)}</td>`,
                  `<td class="keys">${escaped(form.keys)}</td>`,
                  `<td class="witness">${escaped(form.witness)}</td>`);
      }
      body.push('</tr>');
    });
    table.querySelector('colgroup').innerHTML = columns.join('');
    table.tHead.innerHTML = head.join('');
    table.tBodies[0].innerHTML = body.join('');
    exactNames(table.tHead.querySelectorAll('th.name'), grid.columns, (cell, name) => {
      cell.title = name;
      cell.firstChild.textContent = name;
    });
    if (forms) {
      const rows = table.tBodies[0].rows;
      grid.rows.forEach((_, r) => {
        exactNames(rows[r].querySelectorAll('td.keys, td.witness'),
                   [forms[r].keys, forms[r].witness], (cell, text) => {
                     cell.textContent = text;
                   });
      });
    }
  }

  // HTML text cannot hold NUL, and reads a CR as a line end, but a name may
  // hold either: such names are set again as text.
  function exactNames(cells, names, set) {
    names.forEach((name, k) => {
      if (/[\0\r]/.test(name)) {
        set(cells[k], name);
      }
    });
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
  // of R. Written as one HTML text, as the grid is.
  function drawTableau(table, columns, rows, joined) {
    const head = ['<tr><th scope="col">row</th>'];
    for (const name of columns) {
      head.push(`<th scope="col">${escaped(name)}</th>`);
    }
    head.push('</tr>');
    const body = [];
    const addRow = (label, symbols, className) => {
      body.push(`<tr${className}><th scope="row">${label}</th>`);
      for (let place = 0; place < columns.length; ++place) {
        const symbol = symbols[place] ?? '';
        body.push(symbol === 'a' ? '<td class="distinguished">a</td>' : `<td>${symbol}</td>`);
      }
      body.push('</tr>');
    };
    rows.forEach((symbols, k) => addRow(String(k + 1), symbols, ''));
    if (joined) {
      addRow('joined', joined, ' class="joined"');
    }
    table.tHead.innerHTML = head.join('');
    table.tBodies[0].innerHTML = body.join('');
    const cells = [...table.tHead.rows[0].cells].slice(1);
    exactNames(cells, columns, (cell, name) => {
      cell.textContent = name;
    });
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
