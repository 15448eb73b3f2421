// Plays the page in Debian's headless Chromium over the DevTools protocol: the menu's
// pixels against the committed pictures, Escape in the menu, Return starts a game, a key
// of the player's settings turns the snake, a hidden tab or a lost keyboard holds play,
// F12 and F11, Escape and Y end the game, what the browser keeps survives a reload, two
// tabs share one best score, a damaged or refused storage, a page that cannot start, and
// the page installable and played without the network, its package in a site's frame
// (nothing asked of another site), and a phone's touch screen upright
// and sideways played with the fingers alone.
// A game played in the page, shared by gv --share and by the SHARE button alike, plays
// from its link to the game's own last picture; a cut or damaged link gives the menu.
// The console stays free of errors in the normal run.
// Usage: GV_BIN=DESKTOP_GV node page.mjs PAGE_DIR SOURCE_DIR [FIGURES_FILE]; GV_WEB_ONLY=touch plays only the
// touch screens (=app only the app's, =site only the
// site's frame), GV_WEB_PHONE_SHOTS=DIR keeps their pictures in play, GV_WEB_CPU_SECONDS=N
// measures the browser's CPU and nothing else.
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';

const [pageDir, sourceDir, figuresFile] = process.argv.slice(2);
// Generous: other work may share the two cores (GV_TIME_FACTOR stretches it as in the
// end-to-end tests).
const Deadline_Ms = 30000 * (Number(process.env.GV_TIME_FACTOR) || 1);

function fail(why) {
  console.error(`FAIL: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}

// The page's folder, and the committed pictures under /pixmaps-committed/ for the
// pixel check; bytes served are counted. A file named in `Missing` is answered 404.
let servedBytes = 0;
const Missing = new Set();
// While true the site cannot be reached: each connection is dropped unanswered.
let Offline = false;
// The unpacked package served under /site/game/ while set, in the frame of a site's page
// at /site/index.html.
let Site_Root = null;
// Added to index.html as served: a new version of the page.
let Index_Addition = '';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };
function serve() {
  const server = createServer((request, response) => {
    if (Offline) return request.socket.destroy();
    const url = decodeURIComponent(request.url.split('?')[0]);
    if (Site_Root && url === '/site/index.html') {
      response.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
      return response.end(Site_Page);
    }
    const committed = url.startsWith('/pixmaps-committed/');
    const onSite = Site_Root && url.startsWith('/site/game/');
    const path = committed ? join(sourceDir, 'pixmaps', url.slice(19))
      : onSite ? join(Site_Root, url.slice(11)) : join(pageDir, url === '/' ? 'index.html' : url);
    try {
      if (Missing.has(url.slice(1))) throw new Error('missing');
      const body = url === '/index.html' ? Buffer.concat([readFileSync(path), Buffer.from(Index_Addition)]) : readFileSync(path);
      if (!committed) servedBytes += body.length;
      // Nothing kept by the browser: a file made missing must be missing for the page.
      response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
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
// fourth descriptor and out on its fifth. Sound waits for the first key, as in any
// browser.
function startBrowser(profile) {
  return spawn('chromium', ['--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
    `--user-data-dir=${profile}`, '--window-size=1024,800', 'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
}

class Devtools {
  constructor(browser) {
    this.toBrowser = browser.stdio[3];
    this.next = 1;
    this.waiting = new Map();
    // The errors each tab's page reported (its session, and what), and who waits for
    // an event.
    this.errors = [];
    this.said = [];
    this.listeners = new Set();
    this.site = 'http://127.0.0.1:';
    this.foreign = [];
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
    // What the page said, shown so a failure tells why; its errors are kept.
    let error = null;
    if (data.method === 'Runtime.consoleAPICalled') {
      const text = data.params.args.map((arg) => arg.value ?? arg.description).join(' ');
      console.log(`page: ${text}`);
      this.said.push({ session: data.sessionId, text });
      if (data.params.type === 'error') error = text;
    }
    if (data.method === 'Runtime.exceptionThrown') {
      error = data.params.exceptionDetails.exception?.description ?? data.params.exceptionDetails.text;
      console.log(`page error: ${error}`);
    }
    if (data.method === 'Log.entryAdded' && data.params.entry.level === 'error') {
      error = `${data.params.entry.text} ${data.params.entry.url ?? ''}`;
      console.log(`page error: ${error}`);
    }
    if (error !== null) this.errors.push({ session: data.sessionId, error });
    // Whatever a page asks of any other site than the test's own.
    if (data.method === 'Network.requestWillBeSent' && !/^(data|blob):/.test(data.params.request.url) &&
        !data.params.request.url.startsWith(this.site)) this.foreign.push(data.params.request.url);
    for (const listener of this.listeners) listener(data);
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
  // The next event that `check` accepts; listening starts at once, so the caller may
  // then do what causes it.
  event(what, check) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners.delete(listener);
        reject(new Error(`${what} did not happen within ${Deadline_Ms} ms`));
      }, Deadline_Ms);
      const listener = (data) => {
        if (!check(data)) return;
        clearTimeout(timer);
        this.listeners.delete(listener);
        resolve(data);
      };
      this.listeners.add(listener);
    });
  }
}

// The page's tab: evaluation and key presses.
class Tab {
  constructor(devtools, session, target) { this.devtools = devtools; this.session = session; this.target = target; }
  send(method, params) { return this.devtools.send(method, params, this.session); }
  errors() { return this.devtools.errors.filter((entry) => entry.session === this.session).map((entry) => entry.error); }
  // Every line the page wrote to the console, errors or not.
  said() { return this.devtools.said.filter((entry) => entry.session === this.session).map((entry) => entry.text); }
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
  // Right after a navigation the page may not hold its elements yet, so a check that
  // throws counts as not yet; the last such error is told if the deadline passes.
  async untilPage(what, expression) {
    const end = Date.now() + Deadline_Ms;
    const guarded = `(() => { try { return { met: !!(${expression}) }; } catch (error) { return { error: String(error) }; } })()`;
    for (;;) {
      const answer = await this.eval(guarded);
      if (answer.met) return;
      if (Date.now() > end) fail(`${what} did not happen within ${Deadline_Ms} ms${answer.error ? ` (${answer.error})` : ''}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  async press(key, keyCode, text, keypad = false) {
    const common = { key, code: keypad ? `Numpad${key}` : key, windowsVirtualKeyCode: keyCode,
      nativeVirtualKeyCode: keyCode, isKeypad: keypad };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    if (text) await this.send('Input.dispatchKeyEvent', { type: 'char', text, ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }
}

const Keys = {
  Return: ['Enter', 13, '\r'], Escape: ['Escape', 27], Up: ['ArrowUp', 38], Down: ['ArrowDown', 40],
  Y: ['y', 89, 'y'], Five: ['5', 53, '5'], Six: ['6', 54, '6'], Seven: ['7', 55, '7'],
  I: ['i', 73, 'i'], R: ['r', 82, 'r'], F11: ['F11', 122], F12: ['F12', 123],
  Keypad_Enter: ['Enter', 13, '\r', true],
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

// The canvas draws only the cells whose picture changed: each cell it shows, drawn again
// from the draws the page wrote down for it, is the same to the pixel, and the cells are
// the whole picture (every cell starts with its tile in play).
const Cells_Check = `(() => {
  const shown = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 800, 600).data;
  const again = document.createElement('canvas');
  again.width = 800; again.height = 600;
  const context = again.getContext('2d');
  const cells = Module.screenCellsRedraw(context);
  const drawn = context.getImageData(0, 0, 800, 600).data;
  let differing = 0;
  for (const [x, y] of cells)
    for (let row = y; row < y + 20; row++)
      for (let i = (row * 800 + x) * 4; i < (row * 800 + x + 20) * 4; i += 4)
        if (shown[i] !== drawn[i] || shown[i + 1] !== drawn[i + 1] || shown[i + 2] !== drawn[i + 2]) differing++;
  return { cells: cells.length, differing };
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
  const square = [['ArrowRight', 39], ['ArrowDown', 40], ['ArrowLeft', 37], Keys.I];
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
// Player 1's up is I in the settings the test gives the page.
const Heading_Keys = [Keys.I, ['ArrowRight', 39], ['ArrowLeft', 37], Keys.Down];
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

// Steers player 1 one key a move at most until `done` says so or play ends.
async function steer(tab, done) {
  let lastMove = -1;
  for (;;) {
    const probe = await tab.probe();
    if (probe.stage !== 'play' || done(probe)) return probe;
    const moves = await tab.eval('Module.moves.length');
    const heading = headingToward(probe);
    if (heading !== probe.direction && moves !== lastMove) {
      lastMove = moves;
      await tab.press(...Heading_Keys[heading]);
    }
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function steerToScore(tab) {
  const end = Date.now() + 4 * Deadline_Ms;
  const probe = await steer(tab, (now) => now.score > 0 || Date.now() > end);
  if (probe.score > 0) return probe;
  fail(`no man eaten (last: ${JSON.stringify(probe)})`);
}

// Steers while `check` runs, so the snake lives through it; resolves to what `check` did.
async function whileSteering(tab, check) {
  let checked = false;
  const steering = steer(tab, () => checked);
  try {
    return await check();
  } finally {
    checked = true;
    await steering;
  }
}

async function openPage(tab, port) {
  const opened = Date.now();
  await tab.send('Page.navigate', { url: `http://127.0.0.1:${port}/index.html` });
  await tab.until('the menu', (probe) => probe.stage === 'menu');
  return Date.now() - opened;
}

// A tab of its own in the browser's one context (one storage for all tabs); each tab
// counts as focused, so only what a test does takes the keyboard from it.
async function openTab(devtools) {
  const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await devtools.send('Target.attachToTarget', { targetId, flatten: true });
  const tab = new Tab(devtools, sessionId, targetId);
  for (const domain of ['Page', 'Runtime', 'Log', 'Network']) await tab.send(`${domain}.enable`);
  await tab.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  return tab;
}

function closeTab(devtools, tab) { return devtools.send('Target.closeTarget', { targetId: tab.target }); }

// From the menu to play: down to START and Return.
async function startGame(tab, what) {
  for (let row = 0; row < 3; row++) await tab.press(...Keys.Down);
  await tab.press(...Keys.Return);
  await tab.until(what, (probe) => probe.stage === 'play');
}

async function quitGame(tab) {
  await tab.press(...Keys.Escape);
  await tab.until('the quit prompt', (probe) => probe.pause === 1);
  await tab.press(...Keys.Y);
  return tab.until('the game over', (probe) => probe.stage === 'over');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The stored text of a best score, as the page keeps it (base64 of the file's bytes).
const Stored_Best = (score) => `btoa('${score} HighScore')`;
const Note = "document.getElementById('note').textContent";

// The canvas as a PNG, and how many of its pixels differ from such a PNG.
const Canvas_Png = "document.getElementById('canvas').toDataURL('image/png')";
const Canvas_Differs_From = (png) => `(async () => {
  const picture = new Image();
  picture.src = ${JSON.stringify(png)};
  await picture.decode();
  const want = document.createElement('canvas');
  want.width = 800; want.height = 600;
  const context = want.getContext('2d', { willReadFrequently: true });
  context.drawImage(picture, 0, 0);
  const a = context.getImageData(0, 0, 800, 600).data;
  const b = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 800, 600).data;
  let differing = 0;
  for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) differing++;
  return differing;
})()`;

// The link of the page's last game as the desktop's gv --share prints it, from the
// replay file the browser keeps, with this page as the settings' share_url.
async function desktopLink(tab, port) {
  const bin = process.env.GV_BIN;
  if (!bin || !existsSync(bin)) fail(`no desktop game to share with (GV_BIN=${bin ?? ''})`);
  const kept = await tab.eval(`Object.keys(localStorage).filter((key) => /^gv:replays\\/game-.*\\.replay$/.test(key)).sort()`);
  if (!kept.length) fail('the page kept no replay of its game');
  const folder = mkdtempSync(join(tmpdir(), 'gv-share-'));
  try {
    writeFileSync(join(folder, 'game.replay'), Buffer.from(await tab.eval(`localStorage.getItem('${kept.at(-1)}')`), 'base64'));
    writeFileSync(join(folder, 'settings'), `share_url = http://127.0.0.1:${port}/index.html\n`);
    const shared = spawnSync(bin, ['--share', 'game.replay'], { cwd: folder, encoding: 'utf8' });
    if (shared.status !== 0) fail(`gv --share ended with ${shared.status}: ${shared.stderr}`);
    return shared.stdout.trim();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Opens `link` afresh (a link differing from the page's address only in its fragment
// would not load the page again).
async function openLink(tab, link) {
  await tab.send('Page.navigate', { url: 'about:blank' });
  await tab.send('Page.navigate', { url: link });
}

// After a game: the SHARE button's link is the one the desktop prints for the replay the
// page kept; opened, it plays (wound to its end with End) to the game-over picture the
// game showed, to the pixel, and says it ended as recorded; Escape gives the menu. The
// link cut short or with a damaged letter gives one line and the menu.
async function checkSharedLink(devtools, tab, port) {
  const over = await tab.eval(Canvas_Png);
  await tab.untilPage('the SHARE button', "!document.getElementById('share').hidden");
  await devtools.send('Browser.grantPermissions', { origin: `http://127.0.0.1:${port}`,
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await tab.eval("document.getElementById('share').click()");
  await tab.untilPage('the link copied', `/is copied/.test(${Note})`);
  const copied = await tab.eval('navigator.clipboard.readText()');
  const link = await desktopLink(tab, port);
  if (copied !== link) fail(`SHARE copied "${copied}", gv --share printed "${link}"`);
  const text = link.split('#replay=')[1];
  console.log(`the link of a game of ${(await tab.probe()).score} points: ${text.length} letters, the same from SHARE and gv --share`);

  await openLink(tab, link);
  await tab.until('the shared game watched', (probe) => probe.stage === 'watch');
  await tab.press('End', 35);
  await tab.untilPage('the end of the shared game', `${Note} === 'The replay ended as recorded.'`);
  const end = Date.now() + Deadline_Ms;
  for (let differing; (differing = await tab.eval(Canvas_Differs_From(over))) !== 0;) {
    if (Date.now() > end) fail(`the shared game's last picture differs from the game's own in ${differing} pixels`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await tab.press(...Keys.Escape);
  await tab.until('the menu after the shared game', (probe) => probe.stage === 'menu');
  console.log('the shared game played to the game\'s own game-over picture and ended as recorded');

  for (const [what, broken] of [['cut short', text.slice(0, Math.floor(text.length / 2))],
    ['with a damaged letter', `${text.slice(0, 9)}*${text.slice(10)}`]]) {
    await openLink(tab, `${link.split('#')[0]}#replay=${broken}`);
    await tab.untilPage(`the line of a link ${what}`, `/^The replay of this link cannot be played: .+\\.$/.test(${Note})`);
    const probe = await tab.until(`the menu after a link ${what}`, (now) => now.stage === 'menu');
    console.log(`a link ${what}: "${await tab.eval(Note)}", and the ${probe.stage}`);
  }
  await tab.send('Page.navigate', { url: 'about:blank' });
}

// Escape in the menu, which the desktop takes as the end of the program: the page stays
// in its menu, and the menu takes the next key.
async function checkMenuEscape(tab) {
  await tab.press(...Keys.Escape);
  await tab.press(...Keys.Six);
  await tab.until('the menu taking 6 after Escape', (probe) => probe.stage === 'menu' && probe.difficulty === 6);
  console.log('Escape in the menu leaves the menu as it was');
}

// The ways a player leaves the page during play: each holds play as the pause key does,
// with the pause banner, until R.
const Leaving = [
  ['the tab hidden', `Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.visibilityState;`],
  ['the keyboard lost', "window.dispatchEvent(new Event('blur'))"],
];
const Frames = (count) => `new Promise((resolve) => {
  let left = ${count};
  const frame = () => (--left > 0 ? requestAnimationFrame(frame) : resolve(true));
  requestAnimationFrame(frame);
})`;

async function checkLeaving(tab) {
  for (const [what, leave] of Leaving) {
    await tab.eval(leave);
    await tab.until(`the hold after ${what}`, (probe) => probe.pause === 1);
    const held = await tab.eval('Module.moves.length');
    // Half a second of display frames, several move periods, and not one move.
    await tab.eval(Frames(30));
    const after = await tab.eval('Module.moves.length');
    if (after !== held) fail(`${after - held} moves were played while ${what} held the game`);
    await tab.press(...Keys.R);
    await tab.until(`play after R (${what})`, (probe) => probe.pause === 0);
    await tab.untilPage(`moves after R (${what})`, `Module.moves.length > ${held}`);
    console.log(`${what}: play held, no move in 30 frames, R plays on`);
  }
}

// The keypad's Enter, the pause key in the test's settings, holds play until R.
async function checkKeypadPause(tab) {
  await tab.press(...Keys.Keypad_Enter);
  await tab.until('the pause on the keypad Enter', (probe) => probe.pause === 1);
  const held = await tab.eval('Module.moves.length');
  await tab.press(...Keys.R);
  await tab.untilPage('moves after R', `Module.moves.length > ${held}`);
  console.log('the keypad Enter, bound to the pause, pauses');
}

// F12 offers the picture as a PNG download of the whole 800 x 600 screen, and play goes
// on; F11 puts the canvas in full screen and takes it out again.
async function checkScreenKeys(devtools, tab, downloads) {
  await devtools.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  const begun = devtools.event('the screenshot download', (data) => data.method === 'Browser.downloadWillBegin');
  const done = devtools.event('the screenshot saved',
    (data) => data.method === 'Browser.downloadProgress' && data.params.state === 'completed');
  await tab.press(...Keys.F12);
  const [{ params: { guid, suggestedFilename } }] = await Promise.all([begun, done]);
  const png = readFileSync(join(downloads, guid));
  const size = [png.readUInt32BE(16), png.readUInt32BE(20)];
  if (png.toString('latin1', 1, 4) !== 'PNG' || size[0] !== 800 || size[1] !== 600 || !/^snap\d+\.png$/.test(suggestedFilename))
    fail(`F12 gave ${suggestedFilename}, ${png.length} bytes, not an 800 x 600 PNG snapN.png`);
  const moves = await tab.eval('Module.moves.length');
  await tab.untilPage('moves after F12', `Module.moves.length > ${moves} + 2`);
  console.log(`F12: ${suggestedFilename} downloaded (${png.length} bytes, 800 x 600 PNG), and play goes on`);

  await tab.press(...Keys.F11);
  await tab.untilPage('full screen after F11', "document.fullscreenElement === document.getElementById('canvas')");
  await tab.press(...Keys.F11);
  await tab.untilPage('a window again after F11', '!document.fullscreenElement');
  const later = await tab.eval('Module.moves.length');
  await tab.untilPage('moves after F11', `Module.moves.length > ${later} + 2`);
  console.log('F11: full screen and back, and play goes on');
}

// Two tabs of the page: the first tab's better best score (written while the second
// holds the old one) is neither written over when the second starts a game nor missing
// from its next menu.
async function checkTwoTabs(devtools, tab, port, best) {
  const other = await openTab(devtools);
  await openPage(other, port);
  const better = best + 100;
  await tab.eval(`localStorage.setItem('gv:data', ${Stored_Best(better)})`);
  await startGame(other, 'play in the second tab');
  await other.untilPage('the second tab keeping its files', 'Module.kept >= 1');
  const stored = await tab.eval(`localStorage.getItem('gv:data') === ${Stored_Best(better)}`);
  if (!stored) fail(`the second tab put back its best score over the first's ${better}`);
  await quitGame(other);
  await other.press(...Keys.Return);
  const menu = await other.until('the menu in the second tab', (probe) => probe.stage === 'menu');
  if (menu.best !== better) fail(`the second tab's menu shows ${menu.best}, not the first tab's ${better}`);
  if (other.errors().length) fail(`the second tab's console: ${other.errors().join(' | ')}`);
  await closeTab(devtools, other);
  console.log(`two tabs: the best score ${better} of one stays in the other's game and menu`);
  return better;
}

// Damaged stored values (a best score written by hand, a screenshot counter that holds
// no number): one line names them, they stay readable aside, the settings are used, and
// the next game leaves them alone.
const Damaged = [
  ['data', "'250 HighScore'"],
  ['data1', "btoa('no number')"],
];
async function checkDamaged(tab, port) {
  for (const [name, value] of Damaged) await tab.eval(`localStorage.setItem('gv:${name}', ${value})`);
  await openPage(tab, port);
  const note = await tab.eval(Note);
  const probe = await tab.probe();
  if (/refused/.test(note) || !Damaged.every(([name]) => note.includes(`"${name}"`)))
    fail(`the line for damaged storage is "${note}"`);
  if (probe.difficulty !== 5 || probe.best !== 0)
    fail(`with damaged files the difficulty is ${probe.difficulty} (not the stored 5), the best ${probe.best} (not 0)`);
  await startGame(tab, 'play after damaged storage');
  await tab.untilPage('the files kept after damaged storage', 'Module.kept >= 1');
  for (const [name, value] of Damaged) {
    const kept = await tab.eval(`localStorage.getItem('gv-damaged:${name}') === ${value} && localStorage.getItem('gv:${name}') === null`);
    if (!kept) fail(`the damaged ${name} is not kept aside as it was`);
  }
  console.log(`damaged storage: "${note}"`);
}

// Another tab's game ended higher while this tab plays from a best score of 0: this
// tab's game, ending lower, leaves the higher one stored and in its next menu.
async function checkLowerScore(devtools, tab, port) {
  const other = await openTab(devtools);
  await openPage(other, port);
  const higher = 1000;
  await other.eval(`localStorage.setItem('gv:data', ${Stored_Best(higher)})`);
  await closeTab(devtools, other);
  const scored = await steerToScore(tab);
  await quitGame(tab);
  await tab.untilPage('the files kept after the lower game', 'Module.kept >= 2');
  const stored = await tab.eval(`localStorage.getItem('gv:data') === ${Stored_Best(higher)}`);
  if (!stored) fail(`a game that scored ${scored.score} replaced the stored best score ${higher}`);
  await tab.press(...Keys.Return);
  const menu = await tab.until('the menu after the lower game', (probe) => probe.stage === 'menu');
  if (menu.best !== higher) fail(`after a game that scored ${scored.score} the menu shows ${menu.best}, not ${higher}`);
  console.log(`a game that scored ${scored.score} leaves another tab's best score ${higher} in place`);
}

// A page that cannot start says so in one line, and why.
const Start_Failures = [
  ['without WebAssembly', { script: 'delete window.WebAssembly;' }, /could not start: this browser runs no WebAssembly/],
  ['without gv.wasm', { missing: 'gv.wasm' }, /could not start: its program \(gv\.wasm\) did not load/],
  ['without gv.data', { missing: 'gv.data' }, /could not start: its pictures and sounds \(gv\.data\) did not load/],
];
async function checkStartFailures(devtools, port) {
  for (const [what, { script, missing }, line] of Start_Failures) {
    const tab = await openTab(devtools);
    if (script) await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
    Missing.clear();
    if (missing) Missing.add(missing);
    await tab.send('Page.navigate', { url: `http://127.0.0.1:${port}/index.html` });
    const note = `(${Note}) + (document.getElementById('again').hidden ? '' : ' [again]')`;
    await tab.untilPage(`the line ${what}`, `${line}.test(${note}) && / \\[again\\]$/.test(${note})`);
    console.log(`${what}: "${await tab.eval(Note)}"`);
    await closeTab(devtools, tab);
  }
  Missing.clear();
}

// The page as an app: the browser finds it installable (its manifest, the icons, the
// worker); after one visit the page opens and plays with the site out of reach, and a
// new version of the page, once visited, is the one kept.
const Kept_Files = 'caches.open(\'grimsy-vypra\').then((kept) => kept.keys()).then((keys) => keys.length)';
async function checkOffline(devtools, port) {
  const tab = await openTab(devtools);
  await openPage(tab, port);
  await tab.untilPage('the page kept by its worker',
    `navigator.serviceWorker.controller !== null && ${Kept_Files}.then((count) => count >= 10)`);
  const { installabilityErrors: errors } = await tab.send('Page.getInstallabilityErrors');
  if (errors.length) fail(`the browser would not install the page: ${JSON.stringify(errors)}`);
  const manifest = await tab.send('Page.getAppManifest');
  if (manifest.errors.length) fail(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  Offline = true;
  try {
    await openPage(tab, port);
    await startGame(tab, 'play without the network');
    await tab.untilPage('moves without the network', '(Module.moves || []).length > 2');
    console.log('the page is installable; with the site out of reach a reload shows the menu and a game plays');
    Offline = false;
    Index_Addition = '<script>window.gvVersion = 2;</script>';
    await openPage(tab, port);
    Offline = true;
    await openPage(tab, port);
    if ((await tab.eval('window.gvVersion')) !== 2) fail('the page kept for playing without the network is not the last one visited');
    console.log('a new version of the page, once visited, is the one that plays without the network');
  } finally {
    Offline = false;
    Index_Addition = '';
  }
  if (tab.errors().some((error) => !/ERR_|Failed to load/.test(error))) fail(`the console without the network: ${tab.errors().join(' | ')}`);
  await closeTab(devtools, tab);
}

// A site of browser games: the package's files (grimsy-vypra-web.zip, unpacked) served
// under /site/game/, played in a frame of a page taller than the window. The first click
// gives the game the keyboard; the arrows and space move the menu and never scroll the
// site's page. Nothing is loaded from another site.
const Site_Page = `<!doctype html><html><head><link rel="icon" href="data:,"></head><body style="margin:0">
  <iframe id="game" src="game/index.html" width="820" height="700"></iframe>
  <div style="height:4000px">below the game</div></body></html>`;
// The package scripts/web --zip made beside the page's folder, unpacked into a folder
// of the test's own.
let Unpacked = null;
function unpackPackage() {
  Unpacked = mkdtempSync(join(tmpdir(), 'gv-web-site-'));
  const unzip = spawnSync('unzip', ['-q', join(pageDir, '..', 'grimsy-vypra-web.zip'), '-d', Unpacked]);
  if (unzip.status !== 0) fail(`the package grimsy-vypra-web.zip could not be unpacked: ${unzip.stderr}`);
  return Unpacked;
}

async function checkSite(devtools, port, unpacked) {
  const files = readdirSync(unpacked, { recursive: true });
  if (!files.includes('index.html') || files.length >= 1000) fail(`the package holds ${files.length} files: ${files.join(' ')}`);
  Site_Root = unpacked;
  const tab = await openTab(devtools);
  try {
    await tab.send('Page.navigate', { url: `http://127.0.0.1:${port}/site/index.html` });
    const inFrame = "document.getElementById('game').contentWindow";
    await tab.untilPage('the game in the frame of a site', `${inFrame}.Module && ${inFrame}.Module.calledRun &&
      JSON.parse(${inFrame}.UTF8ToString(${inFrame}.Module._GV_Page_Probe())).stage === 'menu'`);
    const probe = async () => JSON.parse(await tab.eval(`${inFrame}.UTF8ToString(${inFrame}.Module._GV_Page_Probe())`));
    // The site's page has the keyboard until the player clicks in the game.
    await tab.eval("document.body.tabIndex = -1; document.body.focus(); window.focus(); true");
    await tab.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: 400, y: 300, button: 'left', clickCount: 1 });
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: 400, y: 300, button: 'left', clickCount: 1 });
    const row = (await probe()).row;
    for (const key of [Keys.Down, [' ', 32, ' '], Keys.Down]) await tab.press(...key);
    const end = Date.now() + Deadline_Ms;
    while ((await probe()).row !== (row + 2) % 5) {
      if (Date.now() > end) fail(`after a click the game's menu did not take the arrows: ${JSON.stringify(await probe())}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const scrolled = await tab.eval('window.scrollY');
    if (scrolled !== 0) fail(`the keys of the game scrolled the site's page by ${scrolled} px`);
  } finally {
    Site_Root = null;
  }
  await closeTab(devtools, tab);
  console.log(`in a site's frame: ${files.length} files from the package, the keyboard taken at the first click, the arrows and space scroll nothing`);
}

// A phone held upright and sideways: the screen is touch, with no keyboard.
const Phone_Screens = [[390, 844], [844, 390]];

// The moves played so far (none before the first).
const Moves = '(Module.moves || []).length';

async function openPhoneTab(devtools, width, height) {
  const tab = await openTab(devtools);
  await tab.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
  await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return tab;
}

// A finger on the window's point (x, y), moved by (dx, dy) in a few steps, and lifted.
async function finger(tab, x, y, dx = 0, dy = 0) {
  await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (const part of dx || dy ? [0.5, 1] : [])
    await tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + dx * part, y: y + dy * part }] });
  await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The window's point of the picture's (x, y), however large the picture shows.
async function onPicture(tab, x, y) {
  const box = await tab.eval("(({ left, top, width, height }) => ({ left, top, width, height }))(document.getElementById('canvas').getBoundingClientRect())");
  return [box.left + x * box.width / 800, box.top + y * box.height / 600];
}
const tapPicture = async (tab, x, y) => finger(tab, ...(await onPicture(tab, x, y)));
const swipePicture = async (tab, dx, dy) => finger(tab, ...(await onPicture(tab, 400, 300)), dx, dy);

// A finger on a button under the picture, which must show.
async function tapButton(tab, name) {
  const box = await tab.eval(`(() => {
    const box = document.querySelector('[data-touch=${name}]').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2, shown: box.width > 0 && box.bottom <= innerHeight && box.right <= innerWidth };
  })()`);
  if (!box.shown) fail(`the button ${name} does not show on the screen`);
  await finger(tab, box.x, box.y);
}

// The page fits the phone: nothing to scroll, the picture whole, 4:3, with sharp pixels,
// the buttons' help shown and the keys' hidden.
const Phone_Layout = `(() => {
  const box = document.getElementById('canvas').getBoundingClientRect();
  const page = document.scrollingElement;
  return { scrolls: page.scrollHeight > innerHeight || page.scrollWidth > innerWidth,
    whole: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
    ratio: box.width / box.height, width: box.width,
    sharp: getComputedStyle(document.getElementById('canvas')).imageRendering === 'pixelated',
    touchHelp: document.getElementById('touch-help').offsetHeight > 0,
    keysHelp: document.querySelector('.keys-help').offsetHeight > 0,
    action: getComputedStyle(document.body).touchAction };
})()`;

async function checkPhoneLayout(tab, screen) {
  const layout = await tab.eval(Phone_Layout);
  if (layout.scrolls || !layout.whole || Math.abs(layout.ratio - 4 / 3) > 0.01 || !layout.sharp || !layout.touchHelp ||
      layout.keysHelp || layout.action !== 'none')
    fail(`on a ${screen} touch screen the page lays out as ${JSON.stringify(layout)}`);
  return layout;
}

// The menu by taps and a swipe: a swipe right on the difficulty raises it, a tap on the
// mode's value moves to the next mode.
async function checkMenuTouch(tab) {
  const before = await tab.probe();
  const [x, y] = await onPicture(tab, 450, 275);
  await finger(tab, x, y, 60, 0);
  const raised = await tab.until('the difficulty raised by a swipe', (probe) => probe.difficulty !== before.difficulty);
  if (raised.difficulty !== before.difficulty + 1 || raised.row !== 0)
    fail(`a swipe right on the difficulty gave ${JSON.stringify(raised)} from ${before.difficulty}`);
}

// One game by the fingers: the swipes turn the snake at its next move, the pad too, one
// stroke turning twice takes both turns, the pause button holds play until Go on, and
// the quit prompt's No goes on.
async function checkPlayTouch(tab) {
  const before = await tab.until('the snake shown solid', (probe) => probe.alpha === 255 && probe.direction === 1);
  // Down from the start near the top, right again by the pad, and up: clear of the walls.
  for (const [what, turn, direction] of [['a swipe down', () => swipePicture(tab, 0, 60), 3],
    ['the pad\'s right', () => tapButton(tab, 'right'), 1], ['a swipe up', () => swipePicture(tab, 0, -60), 0]]) {
    const moves = await tab.eval(Moves);
    await turn();
    await tab.until(`the turn on ${what}`, (probe) => probe.direction === direction);
    const taken = await tab.eval(Moves);
    if (taken > moves + 2) fail(`${what} turned the snake ${taken - moves} moves later`);
    // One turn a move: the next waits for the move that plays this one.
    await tab.untilPage(`the move after ${what}`, `${Moves} > ${taken}`);
  }
  // One stroke right, then down, within a move: the settings keep the quick second turn
  // (turn_queue = on), so the snake moves one cell right and then goes down.
  const heading = await tab.probe();
  const [x, y] = await onPicture(tab, 400, 300);
  await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + 40, y }] });
  await tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + 40, y: y + 40 }] });
  await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const both = await tab.until('both turns of one stroke', (probe) => probe.direction === 3 && probe.y > heading.y);
  if (both.x < heading.x + 20) fail(`one stroke right and down took the snake from ${heading.x} to ${both.x}: no step right`);
  await tapButton(tab, 'pause');
  await tab.until('the pause by its button', (probe) => probe.pause === 1);
  await tab.untilPage('the Go on button', "document.body.dataset.controls === 'paused'");
  const held = await tab.eval(Moves);
  await tab.eval(Frames(20));
  if ((await tab.eval(Moves)) !== held) fail('the snake moved while the pause button held the game');
  await tapButton(tab, 'resume');
  await tab.untilPage('moves after Go on', `${Moves} > ${held}`);
  await tapButton(tab, 'quit');
  await tab.untilPage('the quit prompt\'s buttons', "document.body.dataset.controls === 'quit'");
  await tapButton(tab, 'no');
  await tab.untilPage('play after No', "document.body.dataset.controls === 'play'");
  const answered = await tab.eval(Moves);
  await tab.untilPage('moves after No', `${Moves} > ${answered}`);
  return before;
}

async function quitByTouch(tab) {
  await tapButton(tab, 'quit');
  await tab.untilPage('the quit prompt\'s buttons', "document.body.dataset.controls === 'quit'");
  await tapButton(tab, 'yes');
  await tab.until('the game over by Yes', (probe) => probe.stage === 'over');
  await tapPicture(tab, 400, 300);
  await tab.until('the menu after a tap', (probe) => probe.stage === 'menu');
}

// Every mode of the menu, each started by a tap on START and ended by the buttons; the
// first game also steers and holds by the fingers.
async function checkPhone(devtools, port, [width, height]) {
  const screen = `${width} x ${height}`;
  const tab = await openPhoneTab(devtools, width, height);
  await openPage(tab, port);
  // The quick second turn kept, as the settings may ask.
  await tab.eval("localStorage.setItem('gv:settings', btoa('turn_queue = on\\n'))");
  await openPage(tab, port);
  const layout = await checkPhoneLayout(tab, screen);
  await checkMenuTouch(tab);
  const modes = new Set();
  for (let game = 0; game < 6; game++) {
    const menu = await tab.probe();
    modes.add(`${menu.mode}/${menu.opponent}`);
    await tapPicture(tab, 400, 455);
    await tab.until(`play of mode ${menu.mode}/${menu.opponent} after a tap on START`, (probe) => probe.stage === 'play');
    if (game === 0) await checkPlayTouch(tab);
    // The picture of the phone's page in play, when asked for.
    if (game === 0 && process.env.GV_WEB_PHONE_SHOTS) {
      const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(join(process.env.GV_WEB_PHONE_SHOTS, `phone-${width}x${height}.png`), Buffer.from(shot.data, 'base64'));
    }
    await quitByTouch(tab);
    await tapPicture(tab, 450, 335);
    await tab.until('the next mode after a tap on its value', (probe) => `${probe.mode}/${probe.opponent}` !== `${menu.mode}/${menu.opponent}`);
  }
  if (modes.size !== 6) fail(`the taps played ${modes.size} modes, not 6: ${[...modes].join(' ')}`);
  await checkPhoneLayout(tab, `${screen} (after play)`);
  if (tab.errors().length) fail(`the console on a ${screen} touch screen: ${tab.errors().join(' | ')}`);
  await closeTab(devtools, tab);
  console.log(`a ${screen} touch screen: the picture ${layout.width.toFixed(0)} px wide, no scrolling; taps played all 6 modes, swipes and the pad turned the snake at its next move, the pause and quit buttons answered`);
}

// For the performance figures only (GV_WEB_CPU_SECONDS): the CPU of the whole browser
// over that many seconds each, beside one another in one run: a blank page, the menu
// standing with the music off, and play at difficulty 5 with the music off, the snake
// going round a square five cells wide. The page itself turns the snake at every fifth
// move (as swipes do), so nothing outside the browser asks it anything meanwhile.
const Square_Turns = `(() => {
  const turns = [4, 2, 3, 1];
  Module.moves = [];
  Module.moves.push = function (time) {
    Array.prototype.push.call(this, time);
    if (this.length % 5 === 0) Module._GV_Page_Touch(turns[(this.length / 5) % 4], 0, 0);
    return this.length;
  };
  return true;
})()`;

async function measureCpu(tab, port, group, seconds) {
  const pause = (s) => new Promise((resolve) => setTimeout(resolve, s * 1000));
  const over = async () => {
    const start = browserCpuSeconds(group);
    await pause(seconds);
    return browserCpuSeconds(group) - start;
  };
  await pause(2);
  const blank = await over();
  await openPage(tab, port);
  await tab.eval("localStorage.setItem('gv:settings', btoa('difficulty = 5\\nmusic = off\\ndemo_idle = 86400\\n'))");
  await openPage(tab, port);
  await pause(2);
  const menu = await over();
  await startGame(tab, 'play for the figures');
  await tab.until('the snake shown solid', (probe) => probe.alpha === 255);
  await tab.eval(Square_Turns);
  const play = await over();
  const alive = await tab.probe();
  const perMinute = (cpu) => (cpu * 60 / seconds).toFixed(2);
  console.log(`browser CPU s a minute: blank page ${perMinute(blank)}, menu standing (music off) ${perMinute(menu)} ` +
    `(+${perMinute(menu - blank)}), play at difficulty 5 (music off) ${perMinute(play)} (+${perMinute(play - blank)}), ` +
    `${(await tab.eval('Module.moves.length'))} moves, the snake ${alive.stage === 'play' && alive.direction < 4 ? 'alive' : 'dead'}`);
}

async function main() {
  const server = await serve();
  const port = server.address().port;
  const profile = mkdtempSync(join(tmpdir(), 'gv-web-'));
  const downloads = mkdtempSync(join(tmpdir(), 'gv-web-snaps-'));
  const browser = startBrowser(profile);
  try {
    const devtools = new Devtools(browser);
    devtools.site = `http://127.0.0.1:${port}/`;
    const tab = await openTab(devtools);

    if (process.env.GV_WEB_CPU_SECONDS) return await measureCpu(tab, port, browser.pid, Number(process.env.GV_WEB_CPU_SECONDS));
    if (process.env.GV_WEB_ONLY === 'app') return await checkOffline(devtools, port);
    if (process.env.GV_WEB_ONLY === 'site') return await checkSite(devtools, port, unpackPackage());
    if (process.env.GV_WEB_ONLY === 'touch') {
      for (const phone of Phone_Screens) await checkPhone(devtools, port, phone);
      return;
    }
    const toMenuMs = await openPage(tab, port);
    const differing = await tab.eval(Menu_Check);
    if (differing !== 0) fail(`${differing} pixels of the menu differ from pixmaps/menu.png and menu_exit.png`);
    console.log(`menu shown ${toMenuMs} ms after opening the page; its pixels match pixmaps/menu.png and menu_exit.png`);
    await checkMenuEscape(tab);

    // The player's own keys: up on the letter I; Y, the quit prompt's answer, refused for
    // steering as on the desktop, so down stays the arrow; pause on the keypad's Enter,
    // a key of its own beside Return.
    await tab.eval("localStorage.setItem('gv:settings', btoa('player1.up = i\\nplayer1.down = y\\nkey.pause = enter\\n'))");
    await openPage(tab, port);
    // Difficulty 5, kept in the settings when the game starts; then down to START.
    await tab.press(...Keys.Five);
    await tab.until('difficulty 5', (probe) => probe.difficulty === 5);
    await startGame(tab, 'play after Return');
    const settings = await tab.eval("atob(localStorage.getItem('gv:settings'))");
    for (const [action, key] of [['player1.up', 'i'], ['player1.down', 'down'], ['key.pause', 'enter']])
      if (!new RegExp(`^${action} = ${key}$`, 'm').test(settings)) fail(`${action} is not ${key} in the settings kept:\n${settings}`);
    const first = await tab.eval('(Module.moves || []).length');
    await tab.untilPage('the first moves', `(Module.moves || []).length > ${first} + 2`);

    const before = await tab.until('the snake shown solid', (probe) => probe.alpha === 255);
    const head = await tab.eval(Head_Check);
    if (head.differing !== 0 || head.keyedShown !== 0)
      fail(`the snake's head differs from pixmaps/vypra_head-R.png: ${JSON.stringify(head)}`);
    if (before.direction !== 1) fail(`the snake starts heading ${before.direction}, not right`);
    // Drawn after moves that changed the snake's cells and left the score panel as it was.
    await tab.untilPage('moves after the head', `Module.moves.length > ${first} + 6`);
    const cells = await tab.eval(Cells_Check);
    if (cells.cells !== 1200 || cells.differing !== 0)
      fail(`the canvas is not the picture of its cells in play: ${JSON.stringify(cells)}`);
    console.log(`the canvas in play: all ${cells.cells} cells the same to the pixel as their draws drawn again`);
    await tab.press(...Keys.I);
    const turned = await tab.until('the turn up on I', (probe) => probe.direction === 0 && probe.y < before.y);
    console.log(`the snake turned up on I: head from (${before.x}, ${before.y}) to (${turned.x}, ${turned.y})`);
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
    await whileSteering(tab, () => checkLeaving(tab));
    await whileSteering(tab, () => checkKeypadPause(tab));
    await whileSteering(tab, () => checkScreenKeys(devtools, tab, downloads));

    // The snake may have eaten more while the checks above steered it.
    const played = await quitGame(tab);
    await tab.untilPage('the files kept', 'Module.kept >= 2');
    const best = (await tab.probe()).best;
    if (best !== played.score) fail(`the best score is ${best}, not the ${played.score} just played`);
    await checkSharedLink(devtools, tab, port);

    await openPage(tab, port);
    const after = await tab.probe();
    if (after.difficulty !== 5) fail(`after a reload the difficulty is ${after.difficulty}, not the kept 5`);
    if (after.best !== best) fail(`after a reload the best score is ${after.best}, not the kept ${best}`);
    console.log(`after a reload: difficulty ${after.difficulty} and best score ${after.best} kept`);
    if (tab.errors().length) fail(`the console of a normal run: ${tab.errors().join(' | ')}`);
    // Every picture and sound of the page loads: one that did not is named in a line.
    const unloaded = tab.said().filter((text) => text.includes("Couldn't load"));
    if (unloaded.length) fail(`the page could not load: ${unloaded.join(' | ')}`);
    console.log('no error in the console of a normal run, and every picture and sound loaded');

    await checkTwoTabs(devtools, tab, port, best);
    await checkDamaged(tab, port);
    await checkLowerScore(devtools, tab, port);

    // A storage that refuses to keep anything: one line under the picture, and the game
    // plays on.
    await tab.send('Page.addScriptToEvaluateOnNewDocument', {
      source: "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };",
    });
    await openPage(tab, port);
    // A new difficulty, for the settings to have something to keep.
    await tab.press(...Keys.Seven);
    await startGame(tab, 'play with a full storage');
    const note = await tab.eval(Note);
    if (!/storage is full or refused/.test(note)) fail(`no line about the full storage, but "${note}"`);
    await tab.untilPage('moves with a full storage', '(Module.moves || []).length > 2');
    console.log(`with a full storage the page says "${note}" and plays on`);

    // The Exit row ends the game: the line says so, and the button plays again.
    await openPage(tab, port);
    for (let row = 0; row < 4; row++) await tab.press(...Keys.Down);
    await tab.press(...Keys.Return);
    await tab.until('the end after Exit', (probe) => probe.stage === 'ended');
    const ended = await tab.eval(`${Note} + (document.getElementById('again').hidden ? '' : ' [again]')`);
    if (!/^The game has ended .* \[again\]$/.test(ended)) fail(`after Exit the page shows "${ended}"`);
    await tab.eval("document.getElementById('again').click()");
    await tab.until('the menu after Play again', (probe) => probe.stage === 'menu');
    console.log(`Exit: "${ended}", and the button plays again`);
    if (tab.errors().length) fail(`the console: ${tab.errors().join(' | ')}`);

    // A game stopped by an error (here the canvas refusing its picture to F12) says that
    // it ended, and why, with the same button.
    await tab.eval("document.getElementById('canvas').toBlob = () => { throw new Error('no picture to save'); }; true");
    await tab.press(...Keys.F12);
    await tab.untilPage('the line after a fatal error',
      `/^The game has ended \\(.*no picture to save.*\\)/.test(${Note}) && !document.getElementById('again').hidden`);
    console.log(`a fatal error: "${await tab.eval(Note)}"`);

    await checkStartFailures(devtools, port);
    await checkOffline(devtools, port);
    await checkSite(devtools, port, unpackPackage());
    for (const phone of Phone_Screens) await checkPhone(devtools, port, phone);

    if (devtools.foreign.length) fail(`the page asked another site for ${devtools.foreign.join(' ')}`);
    if (existsSync(join(pageDir, 'CMakeCache.txt'))) fail(`the page's folder ${pageDir} holds the build's files`);
    const files = ['index.html', 'touch.js', 'gv.js', 'gv.wasm', 'gv.data', 'favicon.png', 'manifest.webmanifest', 'sw.js',
      'icon-192.png', 'icon-512.png'].map((name) => statSync(join(pageDir, name)).size);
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
    rmSync(downloads, { recursive: true, force: true });
    if (Unpacked) rmSync(Unpacked, { recursive: true, force: true });
  }
}

main().catch((error) => {
  if (!process.exitCode) console.error(`FAIL: ${error.message}`);
  process.exitCode = 1;
});
