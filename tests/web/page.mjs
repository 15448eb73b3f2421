// Plays the page in Debian's headless Chromium over the DevTools protocol: the menu's
// pixels against the committed pictures, Return starts a game, an arrow key turns the
// snake, Escape and Y end the game, and what the browser keeps survives a reload.
// Usage: node page.mjs BUILD_WEB_DIR SOURCE_DIR [FIGURES_FILE]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';

const [buildDir, sourceDir, figuresFile] = process.argv.slice(2);
// Generous: other work may share the two cores (GV_TIME_FACTOR stretches it as in the
// end-to-end tests).
const Deadline_Ms = 30000 * (Number(process.env.GV_TIME_FACTOR) || 1);

function fail(why) {
  console.error(`FAIL: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}

// The page's folder, and the committed pictures under /pixmaps-committed/ for the
// pixel check; bytes served are counted.
let servedBytes = 0;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
function serve() {
  const server = createServer((request, response) => {
    const url = decodeURIComponent(request.url.split('?')[0]);
    const committed = url.startsWith('/pixmaps-committed/');
    const path = committed ? join(sourceDir, 'pixmaps', url.slice(19)) : join(buildDir, url === '/' ? 'index.html' : url);
    try {
      const body = readFileSync(path);
      if (!committed) servedBytes += body.length;
      response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium with a profile of its own (the storage survives a reload, not the test),
// spoken to over its DevTools pipe: JSON messages, each ended by a NUL byte, in on its
// fourth descriptor and out on its fifth.
function startBrowser(profile) {
  return spawn('chromium', ['--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
    `--user-data-dir=${profile}`, '--window-size=1024,800', '--autoplay-policy=no-user-gesture-required',
    'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
}

class Devtools {
  constructor(browser) {
    this.toBrowser = browser.stdio[3];
    this.next = 1;
    this.waiting = new Map();
    let text = '';
    browser.stdio[4].on('data', (chunk) => {
      text += chunk.toString('utf8');
      let end;
      while ((end = text.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(text.slice(0, end)));
        text = text.slice(end + 1);
      }
    });
  }
  receive(data) {
    // What the page said, shown so a failure tells why.
    if (data.method === 'Runtime.consoleAPICalled')
      console.log(`page: ${data.params.args.map((arg) => arg.value ?? arg.description).join(' ')}`);
    if (data.method === 'Runtime.exceptionThrown')
      console.log(`page error: ${data.params.exceptionDetails.exception?.description ?? data.params.exceptionDetails.text}`);
    const pending = this.waiting.get(data.id);
    if (!pending) return;
    this.waiting.delete(data.id);
    data.error ? pending.reject(new Error(JSON.stringify(data.error))) : pending.resolve(data.result);
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
}

// The page's tab: evaluation and key presses.
class Tab {
  constructor(devtools, session) { this.devtools = devtools; this.session = session; }
  send(method, params) { return this.devtools.send(method, params, this.session); }
  async eval(expression) {
    const answer = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) fail(`page script failed: ${JSON.stringify(answer.exceptionDetails)}`);
    return answer.result.value;
  }
  probe() {
    return this.eval(`(typeof Module === 'object' && Module.calledRun && Module._GV_Page_Probe)
      ? JSON.parse(UTF8ToString(Module._GV_Page_Probe())) : null`);
  }
  async until(what, check) {
    const end = Date.now() + Deadline_Ms;
    for (;;) {
      const probe = await this.probe();
      if (probe && check(probe)) return probe;
      if (Date.now() > end) fail(`${what} did not happen within ${Deadline_Ms} ms (last: ${JSON.stringify(probe)})`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  // Waits until the page's `expression` is true.
  async untilPage(what, expression) {
    const end = Date.now() + Deadline_Ms;
    while (!(await this.eval(expression))) {
      if (Date.now() > end) fail(`${what} did not happen within ${Deadline_Ms} ms`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  async press(key, keyCode, text) {
    const common = { key, code: key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    if (text) await this.send('Input.dispatchKeyEvent', { type: 'char', text, ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }
}

const Keys = {
  Return: ['Enter', 13, '\r'], Escape: ['Escape', 27], Up: ['ArrowUp', 38], Down: ['ArrowDown', 40],
  Y: ['y', 89, 'y'], Five: ['5', 53, '5'], Seven: ['7', 55, '7'],
};

// The canvas against the committed pictures: the menu's background where nothing is
// drawn over it (the title), and the Exit row's label, whose blue key colour must let
// the background show through. Every pixel alike within the 16-bit screen's steps.
const Menu_Check = `(async () => {
  const load = async (name) => {
    const picture = new Image();
    picture.src = '/pixmaps-committed/' + name;
    await picture.decode();
    return picture;
  };
  const want = document.createElement('canvas');
  want.width = 800; want.height = 600;
  const context = want.getContext('2d', { willReadFrequently: true });
  context.drawImage(await load('menu.png'), 0, 0);
  const label = await load('menu_exit.png');
  const keyed = document.createElement('canvas');
  keyed.width = label.width; keyed.height = label.height;
  const keyedContext = keyed.getContext('2d');
  keyedContext.drawImage(label, 0, 0);
  const pixels = keyedContext.getImageData(0, 0, label.width, label.height);
  for (let i = 0; i < pixels.data.length; i += 4)
    if (pixels.data[i] === 0 && pixels.data[i + 1] === 0 && pixels.data[i + 2] === 255) pixels.data[i + 3] = 0;
  keyedContext.putImageData(pixels, 0, 0);
  context.drawImage(keyed, 335, 490);
  const shown = document.getElementById('canvas').getContext('2d');
  let differing = 0;
  for (const [x, y, w, h] of [[0, 0, 800, 250], [335, 490, label.width, label.height]]) {
    const a = context.getImageData(x, y, w, h).data;
    const b = shown.getImageData(x, y, w, h).data;
    for (let i = 0; i < a.length; i += 4)
      for (let c = 0; c < 3; c++) if (Math.abs(a[i + c] - b[i + c]) > 8) { differing++; break; }
  }
  return differing;
})()`;

// Player 1's head, heading right, against its committed picture, read together with
// the model's head (no move comes between), once the snake no longer blinks: its own pixels alike, and none of its blue
// key colour on screen, where the grass must show through.
const Head_Check = `(async () => {
  const picture = new Image();
  picture.src = '/pixmaps-committed/vypra_head-R.png';
  await picture.decode();
  const sprite = document.createElement('canvas');
  sprite.width = picture.width; sprite.height = picture.height;
  const spriteContext = sprite.getContext('2d');
  spriteContext.drawImage(picture, 0, 0);
  const want = spriteContext.getImageData(0, 0, sprite.width, sprite.height).data;
  const probe = JSON.parse(UTF8ToString(Module._GV_Page_Probe()));
  const shown = document.getElementById('canvas').getContext('2d')
    .getImageData(probe.x, probe.y, sprite.width, sprite.height).data;
  let differing = 0, keyedShown = 0;
  for (let i = 0; i < want.length; i += 4) {
    const keyed = want[i] === 0 && want[i + 1] === 0 && want[i + 2] === 255;
    const close = (c) => Math.abs(want[i + c] - shown[i + c]) <= 8;
    if (keyed && close(0) && close(1) && close(2)) keyedShown++;
    if (!keyed && !(close(0) && close(1) && close(2))) differing++;
  }
  return { differing, keyedShown, x: probe.x, y: probe.y };
})()`;

// CPU seconds of every process of the browser (its own process group) so far.
function browserCpuSeconds(group) {
  let ticks = 0;
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
      if (Number(fields[2]) === group) ticks += Number(fields[11]) + Number(fields[12]);
    } catch {}
  }
  return ticks / 100;
}

// For the performance figures only (GV_WEB_PLAY_SECONDS): the snake goes round a square
// five cells wide, and the browser's CPU over that time is measured.
async function playRound(tab, group, seconds) {
  const start = browserCpuSeconds(group);
  const end = Date.now() + seconds * 1000;
  const square = [['ArrowRight', 39], ['ArrowDown', 40], ['ArrowLeft', 37], Keys.Up];
  let side = 0;
  let turnAt = (await tab.eval('Module.moves.length')) + 5;
  while (Date.now() < end) {
    const moves = await tab.eval('Module.moves.length');
    if (moves >= turnAt) {
      await tab.press(...square[side++ % 4]);
      turnAt = moves + 5;
    }
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return browserCpuSeconds(group) - start;
}

// One key a move at most, toward the nearest man, never straight back nor onto the
// border, a block or the snake's own body.
const Heading_Keys = [Keys.Up, ['ArrowRight', 39], ['ArrowLeft', 37], Keys.Down];
const Opposite = [3, 2, 1, 0];
const Step = [[0, -20], [20, 0], [-20, 0], [0, 20]];
function headingToward(probe) {
  const taken = new Set([...probe.blocks, ...probe.body].map(([x, y]) => `${x},${y}`));
  const safe = (heading) => {
    const x = probe.x + Step[heading][0];
    const y = probe.y + Step[heading][1];
    return heading !== Opposite[probe.direction] && x >= 20 && x <= 760 && y >= 20 && y <= 500 && !taken.has(`${x},${y}`);
  };
  let nearest = null;
  for (const [x, y] of probe.men) {
    const distance = Math.abs(x - probe.x) + Math.abs(y - probe.y);
    if (!nearest || distance < nearest.distance) nearest = { x, y, distance };
  }
  const dx = nearest ? nearest.x - probe.x : 0;
  const dy = nearest ? nearest.y - probe.y : 0;
  const toward = [dy < 0 ? 0 : null, dx > 0 ? 1 : null, dx < 0 ? 2 : null, dy > 0 ? 3 : null]
    .filter((heading) => heading !== null)
    .sort((a, b) => Math.abs(Step[b][0] * dx + Step[b][1] * dy) - Math.abs(Step[a][0] * dx + Step[a][1] * dy));
  return [...toward, probe.direction, 0, 1, 2, 3].find(safe) ?? probe.direction;
}

async function steerToScore(tab) {
  const end = Date.now() + 4 * Deadline_Ms;
  let lastMove = -1;
  for (;;) {
    const probe = await tab.probe();
    if (probe.score > 0) return probe;
    if (probe.stage !== 'play' || Date.now() > end) fail(`no man eaten (last: ${JSON.stringify(probe)})`);
    const moves = await tab.eval('Module.moves.length');
    const heading = headingToward(probe);
    if (heading !== probe.direction && moves !== lastMove) {
      lastMove = moves;
      await tab.press(...Heading_Keys[heading]);
    }
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function openPage(tab, port) {
  const opened = Date.now();
  await tab.send('Page.navigate', { url: `http://127.0.0.1:${port}/index.html` });
  await tab.until('the menu', (probe) => probe.stage === 'menu');
  return Date.now() - opened;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const server = await serve();
  const port = server.address().port;
  const profile = mkdtempSync(join(tmpdir(), 'gv-web-'));
  const browser = startBrowser(profile);
  try {
    const devtools = new Devtools(browser);
    const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await devtools.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(devtools, sessionId);
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');

    const toMenuMs = await openPage(tab, port);
    const differing = await tab.eval(Menu_Check);
    if (differing !== 0) fail(`${differing} pixels of the menu differ from pixmaps/menu.png and menu_exit.png`);
    console.log(`menu shown ${toMenuMs} ms after opening the page; its pixels match pixmaps/menu.png and menu_exit.png`);

    // Difficulty 5, kept in the settings when the game starts; then down to START.
    await tab.press(...Keys.Five);
    await tab.until('difficulty 5', (probe) => probe.difficulty === 5);
    for (let row = 0; row < 3; row++) await tab.press(...Keys.Down);
    await tab.press(...Keys.Return);
    await tab.until('play after Return', (probe) => probe.stage === 'play');
    const first = await tab.eval('(Module.moves || []).length');
    await tab.untilPage('the first moves', `(Module.moves || []).length > ${first} + 2`);

    const before = await tab.until('the snake shown solid', (probe) => probe.alpha === 255);
    const head = await tab.eval(Head_Check);
    if (head.differing !== 0 || head.keyedShown !== 0)
      fail(`the snake's head differs from pixmaps/vypra_head-R.png: ${JSON.stringify(head)}`);
    if (before.direction !== 1) fail(`the snake starts heading ${before.direction}, not right`);
    await tab.press(...Keys.Up);
    const turned = await tab.until('the turn up', (probe) => probe.direction === 0 && probe.y < before.y);
    console.log(`the snake turned up: head from (${before.x}, ${before.y}) to (${turned.x}, ${turned.y})`);
    // The README's picture of the page, when asked for.
    if (process.env.GV_WEB_SHOT) {
      const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(process.env.GV_WEB_SHOT, Buffer.from(shot.data, 'base64'));
    }
    if (process.env.GV_WEB_PLAY_SECONDS) {
      const seconds = Number(process.env.GV_WEB_PLAY_SECONDS);
      console.log(`browser CPU over ${seconds} s of play: ${(await playRound(tab, browser.pid, seconds)).toFixed(2)} s`);
    }

    // A best score to keep: the test steers toward the nearest man until one is eaten.
    const scored = await steerToScore(tab);
    console.log(`player 1 scored ${scored.score}`);
    // The beat of play, from the moves timed so far.
    const times = await tab.eval('Module.moves');
    const gaps = times.slice(first + 1).map((t, i) => t - times[first + i]).filter((gap) => gap < 2 * before.period);
    const worst = Math.max(...gaps.map((gap) => Math.abs(gap - before.period)));
    const figures = `moves: ${gaps.length} intervals, period ${before.period} ms, median ${median(gaps).toFixed(2)} ms, ` +
      `worst ${worst.toFixed(2)} ms off`;
    console.log(figures);


    await tab.press(...Keys.Escape);
    await tab.until('the quit prompt', (probe) => probe.pause === 1);
    await tab.press(...Keys.Y);
    await tab.until('the game over', (probe) => probe.stage === 'over');
    await tab.untilPage('the files kept', 'Module.kept >= 2');
    const best = (await tab.probe()).best;
    if (best !== scored.score) fail(`the best score is ${best}, not the ${scored.score} just played`);

    await openPage(tab, port);
    const after = await tab.probe();
    if (after.difficulty !== 5) fail(`after a reload the difficulty is ${after.difficulty}, not the kept 5`);
    if (after.best !== best) fail(`after a reload the best score is ${after.best}, not the kept ${best}`);
    console.log(`after a reload: difficulty ${after.difficulty} and best score ${after.best} kept`);

    // A storage that refuses to keep anything: one line under the picture, and the game
    // plays on.
    await tab.send('Page.addScriptToEvaluateOnNewDocument', {
      source: "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };",
    });
    await openPage(tab, port);
    // A new difficulty, for the settings to have something to keep.
    await tab.press(...Keys.Seven);
    for (let row = 0; row < 3; row++) await tab.press(...Keys.Down);
    await tab.press(...Keys.Return);
    await tab.until('play with a full storage', (probe) => probe.stage === 'play');
    const note = await tab.eval("document.getElementById('note').textContent");
    if (!/storage is full or refused/.test(note)) fail(`no line about the full storage, but "${note}"`);
    await tab.untilPage('moves with a full storage', '(Module.moves || []).length > 2');
    console.log(`with a full storage the page says "${note}" and plays on`);

    const files = ['index.html', 'gv.js', 'gv.wasm', 'gv.data'].map((name) => statSync(join(buildDir, name)).size);
    const total = files.reduce((a, b) => a + b, 0);
    console.log(`page bytes: ${total} (${(total / 1048576).toFixed(2)} MiB)`);
    if (figuresFile) writeFileSync(figuresFile, `${toMenuMs} ${figures} ${total}\n`);
  } finally {
    const gone = new Promise((resolve) => browser.once('exit', resolve));
    process.kill(-browser.pid);  // the whole browser, helpers too
    await gone;
    server.close();
    // A helper may still be closing its files in the profile for a moment.
    rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

main().catch((error) => {
  if (!process.exitCode) console.error(`FAIL: ${error.message}`);
  process.exitCode = 1;
});
