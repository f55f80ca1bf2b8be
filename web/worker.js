// The page's worker. The emscripten module (createFdexplainCore) stands just
// before this text in the same source, which the page starts from a Blob
// URL. Messages in: {id, kind: 'explain', bytes, name}, {id, kind: 'trace',
// number} and {id, kind: 'repair'}; each gets one message back with the same
// id. The worker only moves bytes in and out of the core's session
// (web/fdexplain_wasm.cc) and picks fields out of its JSON report for the
// page to show; every verdict, line and name comes from the core.
'use strict';

// The results of a session, numbered as in web/fdexplain_wasm.cc.
const kTextReport = 0;
const kJsonReport = 1;
const kErrors = 2;
const kTrace = 3;
const kRepairedInput = 4;
const kAddedComponents = 5;
const kFailure = 6;

// How many lost dependencies the page lists one by one; the report holds
// every one of them.
const kListedLost = 500;

const decoder = new TextDecoder('utf-8');
const encoder = new TextEncoder();
const ready = createFdexplainCore();
let core = null;
let session = 0;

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

// Splits the text report after its dependency lines: those lines (each with
// its line end, as fdexplain writes them) and the rest, by lines.
function splitReport(text, count) {
  let end = 0;
  for (let k = 0; k < count; ++k) {
    end = text.indexOf(10, end) + 1;
  }
  const rest = decoder.decode(text.subarray(end)).split('\n');
  rest.pop();  // after the last line end
  return {report: decoder.decode(text.subarray(0, end)), rest};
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
  const {report, rest} = splitReport(text, count);
  const json = JSON.parse(decoder.decode(resultBytes(kJsonReport)));
  // rest: the empty line, the count, the join line, the tableau, the verdict.
  const lost = [];
  const lines = report.split('\n');
  json.dependencies.forEach((dependency, i) => {
    if (!dependency.preserved && lost.length < kListedLost) {
      lost.push({
        number: i + 1,
        line: lines[i],
        missing: namesText(dependency.missing),
        reached: namesText(dependency.reached),
      });
    }
  });
  const join = {lossless: json.join.lossless, line: rest[2]};
  if (json.join.lossless) {
    join.component = json.join.component;
  } else {
    join.columns = namesText(json.join.tableau.columns);
    join.rColumns = json.join.tableau.r_columns;
    join.rows = json.join.tableau.rows;
    join.joined = json.join.joined;
  }
  return {
    status,
    errors,
    report,
    count,
    counts: json.counts,
    countLine: rest[1],
    verdict: rest[rest.length - 1],
    lost,
    join,
    warnings: json.warnings.map((w) => ({line: w.line, kind: w.kind, message: w.message})),
    text: text.buffer,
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

const handlers = {explain, trace, repair};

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
  const transfer = [answer.text, answer.repaired].filter((buffer) => buffer !== undefined);
  self.postMessage(answer, transfer);
};
