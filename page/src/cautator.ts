// The page's side of the search engine: requests to the search worker
// (lucrator.ts, whose code the page holds as text, so it stays one file),
// or, where no worker can be made or it fails to start, to the same engine
// on the page itself.

import { Refused } from './api';
import type { Answer } from './api';
import { motivRo } from './texte';
import * as C from './cautare';

type Operatii = {
  puneFise: typeof C.puneFise;
  incarcaTexte: typeof C.incarcaTexte;
  listeaza: typeof C.listeaza;
  puneText: typeof C.puneText;
  areText: typeof C.areText;
  felText: typeof C.felText;
  cauta: typeof C.cauta;
  fragmente: typeof C.fragmente;
};
type Op = keyof Operatii;

interface Asteapta {
  op: Op;
  a: unknown[];
  ok: (r: unknown) => void;
  nu: (e: unknown) => void;
}

let lucrator: Worker | null | undefined;
let pornit = false; // it has answered once
const asteapta = new Map<number, Asteapta>();
let urmatorul = 1;

// Set by main.ts: what to do when the worker stopped after it had started
// (its index is lost): load the cabinet and its texts again.
export const laCadere = { cheama: () => {} };

function porneste(): Worker | null {
  if (lucrator !== undefined) return lucrator;
  lucrator = null;
  const cod = document.getElementById('cod-lucrator')?.textContent;
  if (!cod || typeof Worker !== 'function') return null;
  let adresa = '';
  try {
    adresa = URL.createObjectURL(new Blob([cod], { type: 'text/javascript' }));
    const w = new Worker(adresa);
    w.onmessage = (e: MessageEvent<{ id: number; r?: unknown; e?: C.Refuz | { mesaj: string } }>) => {
      if (!pornit) {
        pornit = true;
        URL.revokeObjectURL(adresa);
      }
      const m = e.data;
      const x = asteapta.get(m.id);
      if (!x) return;
      asteapta.delete(m.id);
      if (m.e) x.nu(m.e);
      else x.ok(m.r);
    };
    w.onerror = (e: ErrorEvent) => {
      e.preventDefault();
      cade();
    };
    lucrator = w;
  } catch {
    if (adresa) URL.revokeObjectURL(adresa);
    lucrator = null;
  }
  return lucrator;
}

// The worker could not start or stopped: what it was asked goes to the
// engine here, in the same order.
function cade(): void {
  const aPornit = pornit;
  lucrator?.terminate();
  lucrator = null;
  const toate = [...asteapta.values()];
  asteapta.clear();
  for (const x of toate) void aici(x.op, x.a).then(x.ok, x.nu);
  if (aPornit) laCadere.cheama();
}

async function aici(op: Op, a: unknown[]): Promise<unknown> {
  return (C[op] as (...a: unknown[]) => unknown)(...a);
}

function inRo(e: unknown): unknown {
  if (e && typeof e === 'object' && 'refuz' in e) {
    const a = (e as C.Refuz).refuz as Answer;
    if (typeof a.motiv === 'string') a.motiv = motivRo(a.eroare, a.motiv);
    return new Refused(a);
  }
  if (e && typeof e === 'object' && 'mesaj' in e) return new Error((e as { mesaj: string }).mesaj);
  return e;
}

// One request to the engine, wherever it runs.
export function cere<K extends Op>(op: K, ...a: Parameters<Operatii[K]>): Promise<Awaited<ReturnType<Operatii[K]>>> {
  const w = porneste();
  const p = w
    ? new Promise<unknown>((ok, nu) => {
        const id = urmatorul++;
        asteapta.set(id, { op, a, ok, nu });
        w.postMessage({ id, op, a });
      })
    : aici(op, a);
  return p.then(
    (r) => r as Awaited<ReturnType<Operatii[K]>>,
    (e) => {
      throw inRo(e);
    },
  );
}

