// What the browser test and the measurement share: the system's Chromium,
// headless, driven by puppeteer-core, and the built page opened from the
// file system as a user opens it.
'use strict';

const path = require('node:path');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const pagePath = path.resolve(process.env.FDP_WEB_PAGE ||
                              path.join(root, 'build-web', 'web', 'fdexplain.html'));
const fdexplain = path.resolve(process.env.FDP_FDEXPLAIN || path.join(root, 'build', 'fdexplain'));
const fdpreserve =
    path.resolve(process.env.FDP_FDPRESERVE || path.join(root, 'build', 'fdpreserve'));

function launch() {
  return puppeteer.launch({
    executablePath: process.env.FDP_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root in a container: Chromium's sandbox needs user namespaces.
    args: ['--no-sandbox', '--allow-file-access-from-files'],
  });
}

// A new tab on the page; `hash` (with its '#') is appended to its address.
// Without one, the page opens on an example, decided at once: this waits
// for it, so that a run that follows is counted on its own.
async function open(browser, hash = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.pageErrors = errors;
  await page.goto(pathToFileURL(pagePath).href + hash, {waitUntil: 'load'});
  if (hash === '') {
    await waitForRun(page, 0);
  }
  return page;
}

const runsOf = (page) => page.evaluate(() => Number(document.body.dataset.runs || 0));

// Waits until the page has finished more than `before` runs.
async function waitForRun(page, before, timeout = 120000) {
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n, {timeout},
                             before);
}

// Opens `file` through the page's file control and waits for its result.
async function openFile(page, file) {
  const before = await runsOf(page);
  const control = await page.$('#file');
  // Choosing the file that is chosen already would fire no change event.
  await control.evaluate((input) => {
    input.value = '';
  });
  await control.uploadFile(file);
  await waitForRun(page, before);
}

// Puts `text` into the input box as typing would (an input event follows),
// without deciding it.
async function typeInput(page, text) {
  await page.evaluate((typed) => {
    const box = document.getElementById('input');
    box.value = typed;
    box.dispatchEvent(new Event('input'));
  }, text);
}

// Types `text` into the box, presses Decide and waits for its result.
async function decideTyped(page, text) {
  const before = await runsOf(page);
  await typeInput(page, text);
  await page.click('#decide');
  await waitForRun(page, before);
}

module.exports = {
  root,
  pagePath,
  fdexplain,
  fdpreserve,
  launch,
  open,
  runsOf,
  waitForRun,
  openFile,
  typeInput,
  decideTyped,
};
