// The page's worker. The emscripten module (createFdexplainCore) stands just
// before this text in the same source, which the page starts from a Blob
// URL. Messages in: {id, kind: 'explain', bytes or file, name, listed}, {id, kind:
// 'text'}, {id, kind: 'choose', number}, {id, kind: 'repair'} and {id, kind:
// 'json'}; each gets one message back with the same id and kind. An explain
// answer holds what the page shows at once, of the text report only its
// first `listed` dependency lines; 'text' then hands over the whole report,
// which the page needs only after the result is on screen. The worker only moves bytes in and out of
// the core's session (web/fdexplain_wasm.cc) and picks fields out of its
// digest for the page to show; every verdict, line and name comes from the
// core.
'use strict';

// The results of a session, numbered as in web/fdexplain_wasm.cc.
const kTextReport = 0;
const kJsonReport = 1;  // for a download of fdexplain --json
const kErrors = 2;
const kTrace = 3;
const kRepairedInput = 4;
const kAddedComponents = 5;
const kFailure = 6;
const kDigest = 7;
const kNormalForms = 8;
const kDependency = 9;
const kDependencyLines = 10;

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();
const ready = createFdexplainCore().then((module) => {
  setTimeout(() => warmUp(module, 0), 0);
  return module;
});
let core = null;
let session = 0;

// The engine starts as baseline code and the browser optimises a function
// only once it has run a while; a long first run would stay on the slow
// code. So once the module is ready, the worker explains a few inputs of
// the shapes the engine has two paths for (at most 64 names, and more), as
// many as a large input runs through the same code, and drops their
// results. Each is a task of its own, so that the page's requests wait for
// one at most; the page's first example goes before them.
const kWarmUpRuns = 8;
const kWarmUpDependencies = 10000;
function warmUp(module, run) {
  if (run === kWarmUpRuns) {
    touchHeap(module);
    return;
  }
  warmUpOn(module, run % 2 === 0 ? 40 : 160, run + 1);
  setTimeout(() => warmUp(module, run + 1), 0);
}

function warmUpOn(module, names, start) {
  let seed = start;
  const random = (n) => {
    seed = (seed * 48271) % 2147483647;  // exact in doubles
    return seed % n;
  };
  // Components are windows of 12 names, overlapping by half, as designs
  // often are; most dependencies lie in one window (preserved), the rest
  // anywhere.
  const list = (size, first, span) =>
      Array.from({length: size}, () => `n${first + random(span)}`).join(',');
  const lines = [];
  for (let first = 0; first + 12 <= names; first += 6) {
    lines.push(list(12, first, 12));
  }
  lines.push('');
  for (let i = 0; i < kWarmUpDependencies; ++i) {
    const first = random(4) === 0 ? 0 : 6 * random(Math.floor(names / 6) - 1);
    const span = first === 0 ? names : 12;
    lines.push(`${list(1 + random(4), first, span)}->${list(1 + random(2), first, span)}`);
  }
  const bytes = encoder.encode(lines.join('\n') + '\n');
  const at = module._malloc(bytes.length);
  module.HEAPU8.set(bytes, at);
  const name = module._malloc(1);
  module.HEAPU8[name] = 0;
  const handle = module._fdw_open(at, bytes.length, name);
  if (handle !== 0) {
    module._fdw_close(handle);
  }
  module._free(at);
  module._free(name);
}

// Memory the module has but never wrote costs a page fault a page on its
// first write, which a first large input would pay inside its run: the
// worker writes most of the initial heap once, then frees it for the core.
const kTouchedHeapBytes = 48 * 1024 * 1024;
function touchHeap(module) {
  const at = module._malloc(kTouchedHeapBytes);
  if (at !== 0) {
    module.HEAPU8.fill(0, at, at + kTouchedHeapBytes);
    module._free(at);
  }
}

// A copy of result `which` of the current session. The pointer is taken
// before the size and both before the heap is read: computing a result may
// grow memory, which replaces core.HEAPU8.
function resultBytes(which) {
  const at = core._fdw_data(session, which);
  const size = core._fdw_size(session, which);
  return core.HEAPU8.slice(at, at + size);
}

// Copies `bytes` into the module's memory; the caller frees the pointer.
function toHeap(bytes) {
  const at = core._malloc(Math.max(bytes.length, 1));
  if (at === 0) {
    throw new Error('out of memory');
  }
  core.HEAPU8.set(bytes, at);
  return at;
}

// A name of the JSON report as text: a string, or {hex} bytes that are not
// UTF-8, shown with U+FFFD where they are not.
function nameText(name) {
  if (typeof name === 'string') {
    return name;
  }
  const bytes = new Uint8Array(name.hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) {
    bytes[i] = parseInt(name.hex.substr(2 * i, 2), 16);
  }
  return decoder.decode(bytes);
}

const namesText = (names) => names.map(nameText);

function explain(request) {
  if (session !== 0) {
    core._fdw_close(session);
    session = 0;
  }
  // A file is read here, so that its bytes are copied once, into the heap.
  const bytes = new Uint8Array(request.file ? new FileReaderSync().readAsArrayBuffer(request.file) :
                                              request.bytes);
  const input = toHeap(bytes);
  const name = toHeap(encoder.encode(request.name + '\0'));
  session = core._fdw_open(input, bytes.length, name);
  core._free(input);
  core._free(name);
  if (session === 0) {
    const at = core._fdw_open_failure();
    const errors = decoder.decode(core.HEAPU8.slice(at, at + core._fdw_open_failure_size()));
    return {status: 2, errors};
  }
  const status = core._fdw_status(session);
  const errors = decoder.decode(resultBytes(kErrors));
  if (status === 2) {
    return {status, errors};
  }
  const digest = JSON.parse(decoder.decode(resultBytes(kDigest)));
  const grid = digest.grid;
  return {
    status,
    errors,
    count: core._fdw_dependence_count(session),
    counts: digest.counts,
    countLine: digest.lines.counts,
    joinLine: digest.lines.join,
    verdict: digest.verdict,
    preserved: digest.preserved,
    lost: digest.lost,
    grid: {
      columns: namesText(grid.columns),
      // Each name's JSON text: a dependency's names are found in the grid
      // by it, bytes that are not UTF-8 included.
      keys: grid.columns.map((name) => JSON.stringify(name)),
      columnCount: grid.column_count,
      rColumns: grid.r_columns,
      rows: grid.rows,
      rowCount: grid.row_count,
    },
    join: {lossless: digest.join.lossless, joined: digest.join.joined ?? []},
    tableau: digest.final_tableau,
    // With the normal forms: one per grid row, and the keys of R.
    forms: digest.grid_forms,
    relationKeys: digest.relation_keys,
    warnings: digest.warnings,
    // The lines of fdexplain --normal-forms, for inputs the box shows.
    normalFormsText: decoder.decode(resultBytes(kNormalForms)),
    ...firstLines(request.listed),
  };
}

// The first `count` dependency lines of the text report, decoded, and the
// bytes they take (`listedEnd`). They end at a line end, so that the rest
// decodes on its own to the same text.
function firstLines(count) {
  const at = core._fdw_data(session, kDependencyLines);
  const size = core._fdw_size(session, kDependencyLines);
  const heap = core.HEAPU8;
  let end = 0;
  for (let k = 0; k < count && end < size; ++k) {
    const next = heap.indexOf(10, at + end);
    end = next < 0 || next >= at + size ? size : next + 1 - at;
  }
  return {listedLines: decoder.decode(heap.subarray(at, at + end)), listedEnd: end};
}

// The whole text report (for the rest of the list and its download) and the
// bytes its dependency lines take.
function text() {
  if (session === 0) {
    return {failure: 'nothing explained yet'};
  }
  return {
    text: resultBytes(kTextReport).buffer,
    reportEnd: core._fdw_size(session, kDependencyLines),
  };
}

// A dependency's names and outcome with its steps (the --json --trace
// entry), and its trace as --trace writes it.
function choose(request) {
  if (session === 0) {
    return {failure: 'nothing explained yet'};
  }
  if (core._fdw_dependency(session, request.number - 1) !== 0 ||
      core._fdw_trace(session, request.number - 1) !== 0) {
    return {failure: decoder.decode(resultBytes(kFailure))};
  }
  const entry = JSON.parse(decoder.decode(resultBytes(kDependency)));
  const keys = (names) => (names ?? []).map((name) => JSON.stringify(name));
  return {
    preserved: entry.preserved,
    left: keys(entry.left),
    right: keys(entry.right),
    reached: keys(entry.reached),
    missing: keys(entry.missing),
    steps: entry.steps.map((step) => ({
      pass: step.pass,
      component: step.component,
      added: namesText(step.added),
      addedKeys: keys(step.added),
    })),
    trace: decoder.decode(resultBytes(kTrace)),
  };
}

function repair() {
  if (session === 0 || core._fdw_repair(session) !== 0) {
    return {failure: session === 0 ? 'nothing explained yet' : decoder.decode(resultBytes(kFailure))};
  }
  const repaired = resultBytes(kRepairedInput);
  return {repaired: repaired.buffer, added: decoder.decode(resultBytes(kAddedComponents))};
}

function json() {
  if (session === 0) {
    return {failure: 'nothing explained yet'};
  }
  const document = resultBytes(kJsonReport);
  return {json: document.buffer};
}

const handlers = {explain, text, choose, repair, json};

self.onmessage = async (event) => {
  core = await ready;
  const request = event.data;
  let answer;
  try {
    answer = handlers[request.kind](request);
  } catch (error) {
    answer = {failure: `the page's core failed: ${error.message}`};
  }
  answer.id = request.id;
  answer.kind = request.kind;
  const transfer =
      [answer.text, answer.repaired, answer.json].filter((buffer) => buffer !== undefined);
  self.postMessage(answer, transfer);
};
