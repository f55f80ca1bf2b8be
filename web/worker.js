// The page's worker. The emscripten module (createFdexplainCore) stands just
// before this text in the same source, which the page starts from a Blob
// URL. Messages in: {id, kind: 'explain', bytes, name}, {id, kind: 'trace',
// number}, {id, kind: 'repair'} and {id, kind: 'json'}; each gets one message
// back with the same id and kind. The worker only moves bytes in and out of the core's session
// (web/fdexplain_wasm.cc) and picks fields out of its JSON report for the
// page to show; every verdict, line and name comes from the core.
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

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();
const ready = createFdexplainCore().then((module) => {
  warmUp(module);
  return module;
});
let core = null;
let session = 0;

// The engine starts as baseline code and the browser optimises a function
// only once it has run a while; a long first run would stay on the slow
// code. So the worker first explains, once, two inputs of the shapes the
// engine has two paths for (at most 64 names, and more): a few tens of
// milliseconds while the page loads. Their results are dropped.
function warmUp(module) {
  for (const names of [40, 160]) {
    let seed = 1;
    const random = (n) => {
      seed = (seed * 48271) % 2147483647;  // exact in doubles
      return seed % n;
    };
    const list = (size) => Array.from({length: size}, () => `n${random(names)}`).join(',');
    const lines = Array.from({length: 30}, () => list(8));
    lines.push('');
    for (let i = 0; i < 4000; ++i) {
      lines.push(`${list(1 + random(3))}->${list(1 + random(2))}`);
    }
    const bytes = encoder.encode(lines.join('\n') + '\n');
    const at = module._malloc(bytes.length);
    module.HEAPU8.set(bytes, at);
    const name = module._malloc(1);
    module.HEAPU8[name] = 0;
    const handle = module._fdw_open(at, bytes.length, name);
    if (handle !== 0) {
      module._fdw_data(handle, kJsonReport);
      module._fdw_close(handle);
    }
    module._free(at);
    module._free(name);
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

// The offset in `text` of the line `count` lines after the one that starts
// at offset `from`.
function lineEnd(text, from, count) {
  let end = from;
  for (let k = 0; k < count; ++k) {
    end = text.indexOf(10, end) + 1;
  }
  return end;
}

function explain(request) {
  if (session !== 0) {
    core._fdw_close(session);
    session = 0;
  }
  const input = toHeap(new Uint8Array(request.bytes));
  const name = toHeap(encoder.encode(request.name + '\0'));
  session = core._fdw_open(input, request.bytes.byteLength, name);
  core._free(input);
  core._free(name);
  if (session === 0) {
    return {status: 2, errors: `fdexplain: not enough memory for input '${request.name}'\n`};
  }
  const status = core._fdw_status(session);
  const errors = decoder.decode(resultBytes(kErrors));
  if (status === 2) {
    return {status, errors};
  }
  const count = core._fdw_dependence_count(session);
  const text = resultBytes(kTextReport);
  const digest = JSON.parse(decoder.decode(resultBytes(kDigest)));
  // The lines of the listed lost dependencies, found by counting line ends.
  const lost = [];
  let at = 0;
  let line = 1;
  for (const entry of digest.lost) {
    at = lineEnd(text, at, entry.dependency - line);
    line = entry.dependency;
    lost.push({
      number: entry.dependency,
      line: decoder.decode(text.subarray(at, text.indexOf(10, at))),
      missing: namesText(entry.missing),
      reached: namesText(entry.reached),
    });
  }
  // After the dependency lines: an empty line, the count, the join line,
  // the tableau of a lossy join, and the verdict.
  const reportEnd = lineEnd(text, at, count - line + 1);
  const rest = decoder.decode(text.subarray(reportEnd)).split('\n');
  const join = {lossless: digest.join.lossless, line: rest[2]};
  if (digest.join.lossless) {
    join.component = digest.join.component;
  } else {
    join.columns = namesText(digest.join.tableau.columns);
    join.rColumns = digest.join.tableau.r_columns;
    // The digest holds the first rows; the compact form counts them all.
    join.rows = digest.join.tableau.rows;
    join.rowCount = digest.join.tableau.compact?.distinguished.length ?? join.rows.length;
    join.joined = digest.join.joined;
  }
  return {
    status,
    errors,
    count,
    counts: digest.counts,
    countLine: rest[1],
    verdict: digest.verdict,
    lost,
    join,
    warnings: digest.warnings,
    // The lines of fdexplain --normal-forms, for inputs the box shows.
    normalForms: decoder.decode(resultBytes(kNormalForms)),
    text: text.buffer,
    reportEnd,
  };
}

function trace(request) {
  if (session === 0 || core._fdw_trace(session, request.number - 1) !== 0) {
    return {failure: session === 0 ? 'nothing explained yet' : decoder.decode(resultBytes(kFailure))};
  }
  return {trace: decoder.decode(resultBytes(kTrace))};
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

const handlers = {explain, trace, repair, json};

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
