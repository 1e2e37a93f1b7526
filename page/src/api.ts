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
