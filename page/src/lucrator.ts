// The search worker: the page's search engine (cautare.ts) off the page's
// thread. Each request is {id, op, a}: the function and its arguments;
// the answer {id, r} or {id, e} (a refusal or an error's text). A query
// waits one turn, so that of several typed meanwhile only the last is
// answered (the others get null).

import * as C from './cautare';

interface Cerere {
  id: number;
  op: keyof typeof OPERATII;
  a: unknown[];
}

const OPERATII = {
  puneFise: C.puneFise,
  incarcaTexte: C.incarcaTexte,
  listeaza: C.listeaza,
  puneText: C.puneText,
  areText: C.areText,
  felText: C.felText,
  cauta: C.cauta,
  fragmente: C.fragmente,
};

const eu = self as unknown as { postMessage(m: unknown, t?: Transferable[]): void; onmessage: ((e: MessageEvent<Cerere>) => void) | null };

async function raspunde(m: Cerere): Promise<void> {
  try {
    const r = await (OPERATII[m.op] as (...a: unknown[]) => unknown)(...m.a);
    const t = r && typeof r === 'object' && 'ordine' in r ? [(r as C.Rezultat).ordine.buffer, (r as C.Rezultat).inText.buffer] : [];
    eu.postMessage({ id: m.id, r }, t as Transferable[]);
  } catch (e) {
    eu.postMessage({ id: m.id, e: e && typeof e === 'object' && 'refuz' in e ? e : { mesaj: e instanceof Error ? e.message : String(e) } });
  }
}

let urmatoarea: Cerere | null = null;

eu.onmessage = (e) => {
  const m = e.data;
  if (m.op !== 'cauta') return void raspunde(m);
  if (urmatoarea) eu.postMessage({ id: urmatoarea.id, r: null });
  else
    setTimeout(() => {
      const c = urmatoarea!;
      urmatoarea = null;
      void raspunde(c);
    }, 0);
  urmatoarea = m;
};
