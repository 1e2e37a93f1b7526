// One OLVI server process for the page tests and the bench's page tools:
// started, waited for and stopped in the steps tools/proces.py takes for
// the Python tests and tools.
// - the command: the binary with the cabinet and the port, or under wine
//   (`wine`, the wine command) olvi.exe with the cabinet as its Z:\ path;
// - the environment: no window (OLVI_FARA_FEREASTRA), a launch key of the
//   server's own (OLVI_CHEIE), a private folder for the note of its address
//   (XDG_RUNTIME_DIR, when `run` is given);
// - up: GET /api/versiune with the key's cookie answers 200 and names our
//   cabinet (when another server took our port meanwhile, the start is made
//   again on a new port);
// - stop: GET /api/iesire, a wait for the end, a kill when it does not come.

import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import net from 'node:net';
import path from 'node:path';

export function freePort() {
  return new Promise((ok, fail) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
    s.on('error', fail);
  });
}

// A fresh launch key, as the program draws one (32 bytes, hex).
export const newKey = () => crypto.randomBytes(32).toString('hex');

// A host path as the Windows program sees it (wine maps / to Z:).
export const winPath = (p) => `Z:${p.replaceAll('/', '\\')}`;

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts `bin` on the cabinet `root`. Options: `port` (else a free one),
// `env` (beside the settings above), `key`, `run`, `wine`, `tries`.
// Resolves once the server is up, to { child, port, base, key, cookie,
// fetch (with the key's cookie; another Cookie header given wins),
// output() (console and stderr so far), stop(timeoutMs), kill() }.
export async function startOlvi(bin, root, { port, env = {}, key = newKey(), run, wine = '', tries = 5 } = {}) {
  const cookie = `olvi=${key}`;
  const abs = path.resolve(root);
  const serverRoot = wine ? winPath(abs) : abs;
  const fullEnv = {
    ...process.env,
    ...(wine ? { WINEDEBUG: '-all' } : {}),
    OLVI_FARA_FEREASTRA: '1',
    OLVI_CHEIE: key,
    ...(run ? { XDG_RUNTIME_DIR: run } : {}),
    ...env,
  };
  let output = '';
  for (let attempt = 0; attempt < tries; attempt++) {
    const p = port && attempt === 0 ? port : await freePort();
    const [cmd, args] = wine ? [wine, [bin, serverRoot, String(p)]] : [bin, [serverRoot, String(p)]];
    const child = spawn(cmd, args, { env: fullEnv, stdio: ['ignore', 'pipe', 'pipe'] });
    output = '';
    child.stdout.on('data', (d) => (output += d));
    child.stderr.on('data', (d) => (output += d));
    const base = `http://127.0.0.1:${p}`;
    const withKey = (url, opt = {}) => fetch(url, { ...opt, headers: { Cookie: cookie, ...(opt.headers || {}) } });
    const srv = {
      child,
      port: p,
      base,
      key,
      cookie,
      fetch: withKey,
      output: () => output,
      kill() {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
      },
      async stop(timeoutMs = 30000) {
        if (child.exitCode !== null || child.signalCode !== null) return;
        const ended = new Promise((r) => child.once('exit', r));
        await withKey(`${base}/api/iesire`).catch(() => {});
        let t;
        await Promise.race([ended, new Promise((r) => (t = setTimeout(r, timeoutMs)))]);
        clearTimeout(t);
        if (child.exitCode === null && child.signalCode === null) {
          child.kill('SIGKILL');
          await ended;
        }
      },
    };
    // wine starts slowly on a loaded machine
    const end = Date.now() + (wine ? 180000 : 60000);
    let foreign = false;
    while (Date.now() < end) {
      const gone = child.exitCode !== null || child.signalCode !== null;
      try {
        const r = await withKey(`${base}/api/versiune`, { signal: AbortSignal.timeout(5000) });
        if (r.ok) {
          if ((await r.json()).root !== serverRoot) {
            foreign = true;
            break;
          }
          if (!gone) return srv;
        }
      } catch {
        /* not up yet */
      }
      if (gone) throw new Error(`server ended:\n${output}`);
      await pause(50);
    }
    if (!foreign) throw new Error(`server did not start:\n${output}`);
    srv.kill();
  }
  throw new Error(`no free port:\n${output}`);
}
