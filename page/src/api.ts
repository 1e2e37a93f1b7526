// Talking to the OLVI program: every route answers a JSON object whose first
// member is `ok`; a refusal carries its Romanian reason under `motiv`, which
// is turned into its written form here, once for every caller, and the
// reason's identifier under `eroare`. Code decides by `eroare` only: the
// text is for people and may be reworded.

import { motivRo } from './texte';

export type Params = Record<string, string | undefined>;

export interface Answer {
  ok: boolean;
  motiv?: string;
  eroare?: string;
  [k: string]: unknown;
}

export class Refused extends Error {
  answer: Answer;
  constructor(answer: Answer) {
    super(answer.motiv || 'cererea nu a reușit');
    this.answer = answer;
  }
  // The program's identifier of the reason; undefined when the refusal is
  // the page's own (no answer, an answer not understood).
  get eroare(): string | undefined {
    return this.answer.eroare;
  }
}

// Builds "route?a=..&b=..", each value percent-encoded the way the program
// decodes it (spaces as %20, line feeds and tabs as %0A and %09).
export function url(route: string, params: Params = {}): string {
  const parts: string[] = [];
  for (const [k, v] of Object.entries(params)) {
    if (v === undefined) continue;
    parts.push(`${k}=${encodeURIComponent(v)}`);
  }
  return parts.length ? `${route}?${parts.join('&')}` : route;
}

// The program reads at most 16383 raw bytes of one parameter; longer lists
// are sent in several requests by the callers.
export const MAX_PARAM = 16000;

export function encodedLength(v: string): number {
  return encodeURIComponent(v).length;
}

function scris(a: Answer): Answer {
  if (typeof a.motiv === 'string') a.motiv = motivRo(a.eroare, a.motiv);
  return a;
}

async function readAnswer(res: Response): Promise<Answer> {
  const text = await res.text();
  try {
    return scris(JSON.parse(text) as Answer);
  } catch {
    return { ok: false, motiv: `răspuns neînțeles de la OLVI (${res.status})` };
  }
}

// Raw answer, `ok` false included (some refusals carry more members).
export async function cere(route: string, params: Params = {}): Promise<Answer> {
  let res: Response;
  try {
    res = await fetch(url(route, params), { cache: 'no-store' });
  } catch {
    return { ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' };
  }
  return readAnswer(res);
}

// Answer when `ok`, else throws Refused with the program's own reason.
export async function get<T = Answer>(route: string, params: Params = {}): Promise<T & Answer> {
  const a = await cere(route, params);
  if (!a.ok) throw new Refused(a);
  return a as T & Answer;
}

export async function post<T = Answer>(
  route: string,
  params: Params,
  body: Blob | ArrayBuffer | Uint8Array,
): Promise<T & Answer> {
  let res: Response;
  try {
    res = await fetch(url(route, params), { method: 'POST', body: body as BodyInit });
  } catch {
    throw new Refused({ ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' });
  }
  const a = await readAnswer(res);
  if (!a.ok) throw new Refused(a);
  return a as T & Answer;
}

// POST with upload progress (fetch has none): used for imports.
export function upload(
  route: string,
  params: Params,
  body: Blob,
  onProgress: (fraction: number) => void,
): Promise<Answer> {
  return new Promise((resolve) => {
    const x = new XMLHttpRequest();
    x.open('POST', url(route, params));
    x.upload.onprogress = (e) => {
      if (e.lengthComputable && e.total > 0) onProgress(e.loaded / e.total);
    };
    x.onload = () => {
      try {
        resolve(scris(JSON.parse(x.responseText) as Answer));
      } catch {
        resolve({ ok: false, motiv: `răspuns neînțeles de la OLVI (${x.status})` });
      }
    };
    x.onerror = () => resolve({ ok: false, motiv: 'fișierul nu a ajuns la OLVI' });
    x.send(body);
  });
}

export function fileUrl(cale: string): string {
  return url('/api/fisier', { cale });
}

export async function fetchBytes(cale: string): Promise<Uint8Array> {
  let res: Response;
  try {
    res = await fetch(fileUrl(cale), { cache: 'no-store' });
  } catch {
    throw new Refused({ ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' });
  }
  if (!res.ok) throw new Refused({ ok: false, motiv: `„${cale.split('/').pop()}” nu se poate citi` });
  return new Uint8Array(await res.arrayBuffer());
}

// How long one piece of reading a long answer may hold the page.
const FELIE_MS = 10;
// Gives the page's thread to what waits (a click, a frame) and comes back
// at once: a message, since a chain of zero timeouts is held 4 ms each.
const canal = typeof MessageChannel === 'function' ? new MessageChannel() : null;
const reluari: (() => void)[] = [];
if (canal) canal.port1.onmessage = () => reluari.shift()?.();
export function pauza(): Promise<void> {
  return new Promise((ok) => {
    if (!canal) return void setTimeout(ok, 0);
    reluari.push(ok);
    canal.port2.postMessage(0);
  });
}

// Where a long list may be cut: before the text `inceput` that follows a
// "}," (the start of an element as the program writes it), when `bun`
// takes the string value that comes right after it.
export interface Taieturi {
  inceput: string;
  bun?: (valoare: string) => boolean;
  min?: number; // the shortest piece parsed on its own (256 KiB)
}

// GET whose answer holds one long list `membru` (the whole tree, the
// deadlines: tens of MB): read as it arrives and parsed a piece of the
// list at a time, in slices, so that the page answers clicks meanwhile
// instead of freezing for one parse of it all. An answer without the list
// (a refusal) is read whole, as get() reads it.
export async function getLista<T = Answer>(route: string, params: Params, membru: string, t: Taieturi): Promise<T & Answer> {
  let res: Response;
  try {
    res = await fetch(url(route, params), { cache: 'no-store' });
  } catch {
    throw new Refused({ ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' });
  }
  const neinteles = () => new Refused({ ok: false, motiv: `răspuns neînțeles de la OLVI (${res.status})` });
  const cheie = `"${membru}":[`;
  const citit = res.body!.getReader();
  const dec = new TextDecoder();
  let gata = false;
  // Decoded a megabyte at a time: decoding each small piece the network
  // gives costs more than the parse saves.
  const citeste = async (): Promise<string> => {
    const bucati: Uint8Array[] = [];
    let n = 0;
    while (n < 1 << 20) {
      let x: ReadableStreamReadResult<Uint8Array>;
      try {
        x = await citit.read();
      } catch {
        throw new Refused({ ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' });
      }
      const { value, done } = x;
      if (done) {
        gata = true;
        break;
      }
      bucati.push(value);
      n += value.length;
    }
    let tot = bucati[0] ?? new Uint8Array(0);
    if (bucati.length > 1) {
      tot = new Uint8Array(n);
      let la = 0;
      for (const b of bucati) {
        tot.set(b, la);
        la += b.length;
      }
    }
    return dec.decode(tot, { stream: true }) + (gata ? dec.decode() : '');
  };
  // The members before the list: a key can only be the real one there,
  // since a quote inside a string is always escaped.
  let cap = '';
  let la = -1;
  while ((la = cap.indexOf(cheie)) < 0 && !gata) cap += await citeste();
  const parseaza = (t: string): Answer => {
    try {
      return JSON.parse(t) as Answer;
    } catch {
      throw neinteles();
    }
  };
  if (la < 0) {
    const a = scris(parseaza(cap));
    if (!a.ok) throw new Refused(a);
    return a as T & Answer;
  }
  const r = parseaza(`${cap.slice(0, la)}"${membru}":[]}`);
  const lista: unknown[] = [];
  // The list is cut where an element may begin, once a piece is long
  // enough to be worth a parse of its own. A cut is kept only when the
  // piece before it parses whole, so a wrong guess costs a parse, never a
  // wrong element; the first that does not (a guess inside an element, or
  // past the list's end, where the members after it may look the same)
  // ends the cutting, and the rest is one parse, as a list never cut is.
  const TAIETURA = `},${t.inceput}`;
  const MIN_BUCATA = t.min ?? 256 * 1024;
  let parti = [cap.slice(la + cheie.length)];
  let lung = parti[0].length; // of the piece's text in `parti`
  let cautat = 0; // cuts before this position were tried
  let coada = ''; // the last characters of `parti`, for a cut across pieces
  let pana = performance.now() + FELIE_MS;
  let taie = true;
  for (let nou = parti[0]; ; ) {
    let fer = coada + nou; // `fer` starts at `lung - fer.length` of the piece
    let o = taie ? fer.indexOf(TAIETURA, Math.max(0, cautat - (lung - fer.length))) : -1;
    while (o >= 0) {
      const inceput = lung - fer.length;
      const v = o + TAIETURA.length;
      const q = fer.indexOf('"', v);
      if (q < 0) break; // the value has not all arrived
      cautat = inceput + o + 1;
      if (inceput + o + 1 >= MIN_BUCATA && (!t.bun || t.bun(fer.slice(v, q)))) {
        const tot = parti.join('');
        let el: unknown[] | null = null;
        try {
          el = JSON.parse(`[${tot.slice(0, inceput + o + 1)}]`) as unknown[];
        } catch {
          el = null;
        }
        if (el) {
          for (const x of el) lista.push(x);
          const rest = tot.slice(inceput + o + 2);
          parti = [rest];
          lung = rest.length;
          cautat = 0;
          fer = rest;
          o = fer.indexOf(TAIETURA);
          if (performance.now() > pana) {
            await pauza();
            pana = performance.now() + FELIE_MS;
          }
          continue;
        }
        parti = [tot];
        taie = false;
        break;
      }
      o = fer.indexOf(TAIETURA, o + 1);
    }
    coada = fer.slice(-64);
    if (gata) break;
    nou = await citeste();
    parti.push(nou);
    lung += nou.length;
  }
  // The last element, the list's end and the members after it.
  const fin = parseaza(`{"_":[${parti.join('')}`);
  lista.push(...(fin._ as unknown[]));
  delete fin._;
  Object.assign(r, fin);
  r[membru] = lista;
  if (!r.ok) throw new Refused(scris(r));
  return r as T & Answer;
}
