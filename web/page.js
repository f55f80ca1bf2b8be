// The page's script: it takes the input's bytes (typed, from a file or from
// the address), hands them to the worker that runs fdexplain's core, and
// shows what comes back. It decides nothing itself.
//
// Hooks for tests and scripts: #input is the input box, #verdict holds
// exactly the verdict line, #report the dependency lines exactly as fdexplain
// writes them (each with its line end). document.body.dataset.runs counts
// the finished runs and window.fdexplainPage.lastRunMs is the last one's time
// from the input to the rendered result.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const decoder = new TextDecoder('utf-8');
  const encoder = new TextEncoder();

  // Inputs larger than this are not shown in the box (they are used all the
  // same), and the list of every dependency starts folded when longer.
  const kShownInputBytes = 64 * 1024;
  const kOpenReportLines = 2000;
  // Chromium takes addresses up to 2 MB; a longer link would be cut.
  const kLongestLink = 2 * 1024 * 1024;
  // Of a tableau with more cells only the first rows are shown (the digest
  // holds no more: ExplainSession::kShownCells); the JSON report holds it
  // whole, in compact form.
  const kShownCells = 100000;

  const page = {runs: 0, lastRunMs: NaN};
  window.fdexplainPage = page;

  // The input: its exact bytes and the name fdexplain's warnings give it.
  let inputBytes = new Uint8Array(0);
  let inputName = 'input';
  let textReport = null;
  let dependencyCount = 0;

  // --- The worker -------------------------------------------------------

  const workerUrl = URL.createObjectURL(
      new Blob([$('worker-source').textContent], {type: 'text/javascript'}));
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const answer = event.data;
      const waiting = pending.get(answer.id);
      pending.delete(answer.id);
      if (waiting) {
        waiting.resolve(answer);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(`the page's worker failed: ${event.message}`);
    };
  }

  function failAll(message) {
    for (const waiting of pending.values()) {
      waiting.reject(new Error(message));
    }
    pending.clear();
  }

  function ask(kind, fields = {}, transfer = []) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, {resolve, reject});
      worker.postMessage({id, kind, ...fields}, transfer);
    });
  }

  // Stops whatever the worker is doing: a fresh one takes its place.
  function restartWorker(reason) {
    worker.terminate();
    failAll(reason);
    startWorker();
  }

  startWorker();

  // --- Busy state -------------------------------------------------------

  let busyCount = 0;
  function setBusy(busy, text) {
    busyCount += busy ? 1 : -1;
    const on = busyCount > 0;
    $('busy').hidden = !on;
    $('results').setAttribute('aria-busy', on ? 'true' : 'false');
    if (busy) {
      $('busy-text').textContent = text;
    }
  }

  $('cancel').addEventListener('click', () => {
    restartWorker('cancelled');
  });

  // --- Percent-encoded links ----------------------------------------------

  const unreserved = (b) => (b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5a) ||
      (b >= 0x61 && b <= 0x7a) || b === 0x2d || b === 0x2e || b === 0x5f || b === 0x7e;
  const hexDigits = '0123456789ABCDEF';

  function percentEncode(bytes) {
    const pieces = [];
    for (const b of bytes) {
      pieces.push(unreserved(b) ? String.fromCharCode(b) :
                                  '%' + hexDigits[b >> 4] + hexDigits[b & 15]);
    }
    return pieces.join('');
  }

  // The bytes a percent-encoded text stands for: %XX is the byte XX, any
  // other character its UTF-8 bytes. Never decoded to a string first, so
  // that bytes which are not UTF-8 (0xFF) come through.
  function percentDecode(text) {
    const bytes = new Uint8Array(text.length * 3);
    let size = 0;
    for (let i = 0; i < text.length;) {
      if (text[i] === '%' && /^[0-9a-fA-F]{2}$/.test(text.substr(i + 1, 2))) {
        bytes[size++] = parseInt(text.substr(i + 1, 2), 16);
        i += 3;
      } else {
        const character = String.fromCodePoint(text.codePointAt(i));
        const encoded = encoder.encode(character);
        bytes.set(encoded, size);
        size += encoded.length;
        i += character.length;
      }
    }
    return bytes.slice(0, size);
  }

  function linkTo(bytes) {
    const base = location.href.split('#')[0];
    return `${base}#input=${percentEncode(bytes)}`;
  }

  $('copy-link').addEventListener('click', async () => {
    const link = linkTo(inputBytes);
    const field = $('link');
    field.value = link;
    if (link.length > kLongestLink) {
      $('link-status').textContent =
          `This input is too large for a link (${link.length} characters; browsers take ` +
          'about 2 million). Share the file instead.';
      return;
    }
    try {
      await navigator.clipboard.writeText(link);
      $('link-status').textContent = 'The link is copied.';
    } catch {
      field.focus();
      field.select();
      $('link-status').textContent = 'The link is in the field above, selected: copy it from there.';
    }
  });

  // --- Setting the input --------------------------------------------------

  function showInput(bytes, source) {
    const box = $('input');
    box.value = bytes.length <= kShownInputBytes ? decoder.decode(bytes) : '';
    $('source').textContent = bytes.length <= kShownInputBytes ?
        `${source} (${bytes.length} bytes, used exactly; editing the box uses what is typed instead).` :
        `${source} (${bytes.length} bytes, too many to show here; they are used exactly).`;
  }

  function typedInput() {
    inputBytes = encoder.encode($('input').value);
    inputName = 'input';
  }

  $('input').addEventListener('input', () => {
    typedInput();
    $('source').textContent = 'Typed in the box.';
  });
  $('input').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      decide(performance.now());
    }
  });
  $('decide').addEventListener('click', () => decide(performance.now()));

  $('file').addEventListener('change', async () => {
    const started = performance.now();
    const file = $('file').files[0];
    if (!file) {
      return;
    }
    inputBytes = new Uint8Array(await file.arrayBuffer());
    inputName = file.name;
    showInput(inputBytes, `From the file ${file.name}`);
    decide(started);
  });

  function inputFromAddress() {
    const hash = location.hash;
    if (!hash.startsWith('#input=')) {
      return false;
    }
    inputBytes = percentDecode(hash.slice('#input='.length));
    inputName = 'input';
    showInput(inputBytes, 'From the link');
    return true;
  }

  window.addEventListener('hashchange', () => {
    const started = performance.now();
    if (inputFromAddress()) {
      decide(started);
    }
  });

  // --- A run ----------------------------------------------------------------

  function clearResults() {
    for (const id of ['verdict', 'counts', 'report', 'join', 'trace', 'trace-title', 'status',
                      'repair-status', 'added', 'errors', 'normal-forms']) {
      $(id).textContent = '';
    }
    $('verdict').className = '';
    $('warnings').replaceChildren();
    $('lost').replaceChildren();
    $('tableau').tHead.replaceChildren();
    $('tableau').tBodies[0].replaceChildren();
    for (const id of ['warnings-section', 'lost-section', 'tableau-box', 'repair-download',
                      'report-download', 'json-download', 'added', 'errors',
                      'normal-forms-section']) {
      $(id).hidden = true;
    }
    textReport = null;
    dependencyCount = 0;
  }

  let currentRun = 0;

  async function decide(started) {
    const run = ++currentRun;
    if (busyCount > 0) {
      restartWorker('replaced by a newer input');
    }
    clearResults();
    const bytes = inputBytes.slice();
    setBusy(true, `Deciding ${bytes.length} bytes…`);
    try {
      const answer = await ask('explain', {bytes: bytes.buffer, name: inputName}, [bytes.buffer]);
      if (run !== currentRun) {
        return;
      }
      render(answer);
    } catch (error) {
      if (run === currentRun) {
        $('status').textContent = `Not decided: ${error.message}.`;
      }
    } finally {
      setBusy(false);
    }
    if (run !== currentRun) {
      return;
    }
    // Done once the result is on screen: after the next frame.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    page.lastRunMs = performance.now() - started;
    page.runs += 1;
    document.body.dataset.runs = String(page.runs);
  }

  function render(answer) {
    if (answer.failure) {
      $('status').textContent = `Not decided: ${answer.failure}.`;
      return;
    }
    if (answer.errors) {
      renderWarnings(answer);
    }
    if (answer.status === 2) {
      $('status').textContent = 'fdexplain could not decide this input:';
      $('errors').textContent = answer.errors;
      $('errors').hidden = false;
      return;
    }
    dependencyCount = answer.count;
    textReport = new Uint8Array(answer.text);
    $('verdict').textContent = answer.verdict;
    $('verdict').className = answer.status === 0 ? 'preserved' : 'lost';
    $('counts').textContent = answer.countLine;
    $('report-details').open = answer.count <= kOpenReportLines;
    $('report').textContent = decoder.decode(textReport.subarray(0, answer.reportEnd));
    offerDownload($('report-download'), textReport, `${baseName()}.report.txt`);
    $('json-download').hidden = false;
    renderLost(answer);
    renderJoin(answer.join);
    $('normal-forms').textContent = answer.normalForms;
    $('normal-forms-section').hidden = answer.normalForms === '';
    $('trace-number').max = String(Math.max(answer.count, 1));
  }

  // Each warning as fdexplain writes it; where the core gave its lines and
  // the box shows the input, a button selects those lines in the box.
  function renderWarnings(answer) {
    const list = $('warnings');
    const lines = answer.errors.split('\n').filter((line) => line !== '');
    lines.forEach((line, w) => {
      const item = document.createElement('li');
      const text = document.createElement('code');
      text.textContent = line;
      item.append(text);
      const where = answer.warnings ? answer.warnings[w] : undefined;
      if (where && $('input').value !== '') {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = where.last_line === where.line ? `Show line ${where.line}` :
                                                              `Show lines ${where.line} to ${where.last_line}`;
        button.addEventListener('click', () => selectLines(where.line, where.last_line));
        item.append(' ', button);
      }
      list.append(item);
    });
    $('warnings-section').hidden = list.children.length === 0;
  }

  // Where line `line` (from 1) of `text` starts; its length past the end.
  function lineStart(text, line) {
    let at = 0;
    for (let n = 1; n < line; ++n) {
      const end = text.indexOf('\n', at);
      if (end < 0) {
        return text.length;
      }
      at = end + 1;
    }
    return at;
  }

  function selectLines(first, last) {
    const box = $('input');
    const start = lineStart(box.value, first);
    const end = box.value.indexOf('\n', lineStart(box.value, last));
    box.focus();
    box.setSelectionRange(start, end < 0 ? box.value.length : end);
  }

  function renderLost(answer) {
    if (answer.counts.lost === 0) {
      return;
    }
    const list = $('lost');
    for (const lost of answer.lost) {
      const item = document.createElement('li');
      item.value = lost.number;
      const line = document.createElement('code');
      line.textContent = lost.line;
      const what = document.createElement('div');
      what.textContent = `Missed: ${lost.missing.join(',')}. Reached: ${lost.reached.join(',')}.`;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Show the trace of dependency ${lost.number}`;
      button.addEventListener('click', () => showTrace(lost.number));
      item.append(line, what, button);
      list.append(item);
    }
    $('lost-note').textContent = answer.counts.lost > answer.lost.length ?
        `The first ${answer.lost.length} of ${answer.counts.lost} are listed here; every one ` +
            'is in the list of every dependency below.' :
        `${answer.counts.lost} of ${answer.count}, each with the names of its right side that ` +
            'were not reached and the set that was.';
    $('lost-section').hidden = false;
  }

  function renderJoin(join) {
    $('join').textContent = join.line;
    if (join.lossless) {
      return;
    }
    const table = $('tableau');
    const head = document.createElement('tr');
    for (const text of ['row', ...join.columns]) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = text;
      head.append(cell);
    }
    table.tHead.append(head);
    const body = table.tBodies[0];
    const shownRows = Math.max(1, Math.floor(kShownCells / Math.max(join.columns.length, 1)));
    const addRow = (label, symbols, className) => {
      const row = document.createElement('tr');
      if (className) {
        row.className = className;
      }
      const header = document.createElement('th');
      header.scope = 'row';
      header.textContent = label;
      row.append(header);
      for (let place = 0; place < join.columns.length; ++place) {
        const cell = document.createElement('td');
        const symbol = symbols[place] ?? '';
        cell.textContent = symbol;
        if (symbol === 'a') {
          cell.className = 'distinguished';
        }
        row.append(cell);
      }
      body.append(row);
    };
    join.rows.slice(0, shownRows).forEach((symbols, k) => addRow(String(k + 1), symbols));
    addRow('joined', join.joined, 'joined');
    if (join.rowCount > shownRows) {
      $('status').textContent = `The tableau shows ${shownRows} of its ${join.rowCount} ` +
          'rows; the JSON report holds them all.';
    }
    $('tableau-box').hidden = false;
  }

  function baseName() {
    return inputName.replace(/\.txt$/, '') || 'input';
  }

  function offerDownload(link, bytes, name) {
    if (link.href.startsWith('blob:')) {
      URL.revokeObjectURL(link.href);
    }
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = name;
    link.hidden = false;
  }

  // --- On demand: a trace, the repair, the JSON report -------------------------

  // Line `number` (from 1) of the text report, decoded.
  function reportLine(number) {
    let at = 0;
    for (let k = 1; k < number; ++k) {
      at = textReport.indexOf(10, at) + 1;
    }
    return decoder.decode(textReport.subarray(at, textReport.indexOf(10, at)));
  }

  async function showTrace(number) {
    $('trace-number').value = String(number);
    if (!Number.isInteger(number) || number < 1 || number > dependencyCount) {
      $('trace-title').textContent = dependencyCount === 0 ?
          'There is no dependency to trace.' :
          `There is no dependency ${number}: give a number from 1 to ${dependencyCount}.`;
      $('trace').textContent = '';
      return;
    }
    setBusy(true, `Tracing dependency ${number}…`);
    try {
      const answer = await ask('trace', {number});
      if (answer.failure) {
        $('trace-title').textContent = `No trace: ${answer.failure}`;
        return;
      }
      $('trace').textContent = answer.trace;
      $('trace-title').textContent = `Dependency ${number}: ${reportLine(number)}` +
          (answer.trace === '' ? ' (no step: its right side lies within its left side)' : '');
      $('trace').focus();
    } catch (error) {
      $('trace-title').textContent = `No trace: ${error.message}.`;
    } finally {
      setBusy(false);
    }
  }

  $('trace-button').addEventListener('click', () => {
    showTrace(Number($('trace-number').value));
  });
  $('trace-number').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      showTrace(Number($('trace-number').value));
    }
  });

  $('repair').addEventListener('click', async () => {
    if (textReport === null) {
      $('repair-status').textContent = 'Decide an input first.';
      return;
    }
    setBusy(true, 'Computing the repair…');
    try {
      const answer = await ask('repair');
      if (answer.failure) {
        $('repair-status').textContent = `No repair: ${answer.failure}`;
        return;
      }
      const added = answer.added === '' ? 0 : answer.added.split('\n').length - 1;
      $('repair-status').textContent = added === 0 ?
          'Nothing to add: every dependency is preserved.' :
          `${added} component${added === 1 ? '' : 's'} to add:`;
      $('added').textContent = answer.added;
      $('added').hidden = added === 0;
      offerDownload($('repair-download'), new Uint8Array(answer.repaired),
                    `${baseName()}.repaired.txt`);
    } catch (error) {
      $('repair-status').textContent = `No repair: ${error.message}.`;
    } finally {
      setBusy(false);
    }
  });

  $('json-download').addEventListener('click', async () => {
    setBusy(true, 'Writing the JSON report…');
    try {
      const answer = await ask('json');
      if (answer.failure) {
        $('status').textContent = `No JSON report: ${answer.failure}`;
        return;
      }
      const link = document.createElement('a');
      offerDownload(link, new Uint8Array(answer.json), `${baseName()}.json`);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    } catch (error) {
      $('status').textContent = `No JSON report: ${error.message}.`;
    } finally {
      setBusy(false);
    }
  });

  // --- Start --------------------------------------------------------------

  if (inputFromAddress()) {
    decide(performance.now());
  } else {
    typedInput();
  }
})();
