// The trash ("coșul", the folder STERS): what was sent there, from which
// folder, when and how big; a document put back "la locul lui" goes into
// that folder with its card, one put back on the desk is found again there
// by its content; emptying the trash deletes for good, after asking. The
// table's buttons are one Tab stop, with the arrows among them; after a
// document goes back the focus takes the same button of the next row.

import { get, cere } from './api';
import { h, mesaj, dialog, marimeOcteti, oOprire } from './ui';
import { focusPeCale } from './vlist';
import { nr } from './texte';
import { S, Nod, anunta, deschideAct, eroare, incarca, pe } from './state';

interface DinCos {
  nume: string; // the name in the trash, with its time stamp
  original: string; // the name it had
  cand: string; // "YYYY-MM-DD HH:MM:SS", "" when the name has no stamp
  marime: number; // bytes
  loc?: string; // the archive path it came from, when known
  cod_loc?: string; // the code of that folder, which a rename keeps
}

// Where the focus goes once the trash is drawn again: the row at this
// index, the button of this kind.
let focusDupa: { i: number; t: string } | null = null;

// The folder a trash entry came from, as the tree names it ("01 Casa",
// with its code; renamed since, by its code), or its path when the tree
// has no such folder now.
function folderulLui(loc: string, cod = ''): { text: string; exista: boolean } {
  const cale = loc.slice(0, loc.lastIndexOf('/'));
  let gasit: Nod | undefined;
  for (const n of S.noduri.values()) if (n.cale === cale) gasit = n;
  gasit ??= cod ? S.noduri.get(cod) : undefined;
  if (gasit) return { text: `${gasit.cod} ${gasit.nume}`, exista: true };
  return { text: cale.replace(/^ACTE\//, ''), exista: false };
}

let acte: DinCos[] | null = null;
let citire: Promise<void> | null = null;

function citeste(): Promise<void> {
  citire ??= get<{ acte: DinCos[] }>('/api/sters')
    .then((r) => {
      // Newest first.
      acte = [...r.acte].sort((a, b) => (a.cand === b.cand ? a.nume.localeCompare(b.nume) : a.cand < b.cand ? 1 : -1));
    })
    .catch((e) => {
      acte = [];
      eroare(e, 'Coșul nu se poate citi');
    })
    .finally(() => {
      citire = null;
      if (S.vedere === 'cos') anunta('centru');
    });
  return citire;
}

// The trash is read again the next time it is shown (after a refresh or a
// deletion).
export function uitaCosul(): void {
  acte = null;
}

function cand(c: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2})/.exec(c);
  return m ? `${m[3]}.${m[2]}.${m[1]} ${m[4]}:${m[5]}` : '';
}

async function puneInapoi(a: DinCos): Promise<void> {
  try {
    const r = await get<{ cale: string }>('/api/sters/inapoi', { nume: a.nume });
    const nou = r.cale.slice(5);
    mesaj(`„${a.original}” e din nou pe masă${nou !== a.original ? ` ca „${nou}”` : ''}.`, 'ok');
    acte = acte?.filter((x) => x !== a) ?? null;
    S.vedere = 'masa';
    await incarca();
    await deschideAct(r.cale);
    focusPeCale(r.cale);
  } catch (e) {
    eroare(e, `„${a.original}” nu s-a pus înapoi`);
    uitaCosul();
  }
}

async function puneLaLoc(a: DinCos, i: number): Promise<void> {
  try {
    const r = await get<{ cale: string; cod: string }>('/api/sters/la_loc', { nume: a.nume });
    const f = folderulLui(r.cale);
    mesaj(`„${a.original}” e din nou în fișet, în ${f.text}, cu codul ${r.cod}.`, 'ok');
    focusDupa = { i, t: 'pune-inapoi-la-loc' };
    await incarca();
  } catch (e) {
    eroare(e, `„${a.original}” nu s-a pus înapoi`);
    uitaCosul();
    if (S.vedere === 'cos') anunta('centru');
  }
}

// After the trash is drawn: the focus on the button asked for, in the row
// now at that index (the one before when it was the last), of that kind
// when the row has one.
function focuseaza(tabel: HTMLElement): void {
  const f = focusDupa;
  focusDupa = null;
  const randuri = [...tabel.querySelectorAll<HTMLElement>('[data-t=cos-rand]')];
  const r = randuri[Math.min(f?.i ?? 0, randuri.length - 1)];
  if (!f || !r) return;
  (r.querySelector<HTMLElement>(`[data-t=${f.t}]`) || r.querySelector<HTMLElement>('button'))?.focus();
}

async function golesteCosul(n: number): Promise<void> {
  const r = await dialog(
    'Golește coșul',
    `Se șterg definitiv ${nr(n, 'act', 'acte')} din coș, împreună cu fișele lor. Nu se mai pot recupera.`,
    [{ text: 'Golește coșul', valoare: 'da', fel: 'pericol' }],
  );
  if (r !== 'da') return;
  const a = await cere('/api/sters/goleste');
  if (a.ok) mesaj(`Coșul e gol: ${nr(Number(a.sterse), 'act șters', 'acte șterse')} definitiv.`, 'ok');
  else if (typeof a.sterse === 'number') mesaj(`S-au șters ${a.sterse}; au rămas în coș ${a.ramase}: ${a.motiv}`, 'eroare');
  else mesaj(`Coșul nu s-a golit: ${a.motiv}`, 'eroare');
  uitaCosul();
  await incarca();
}

export function vedereCos(): Node[] {
  if (!acte) void citeste();
  const out: Node[] = [
    h('h2', {}, 'Coșul'),
    h(
      'p',
      { class: 'slab' },
      'Actele șterse „la coș” stau aici până golești coșul. „Pune înapoi la locul lui” pune actul înapoi în folderul din care a venit, cu fișa lui. „Pune înapoi pe masă” îl aduce pe masă, unde fișa lui se regăsește după conținut; de acolo îl pui din nou în fișet.',
    ),
  ];
  if (!acte) return [...out, h('p', { class: 'slab' }, 'Se citește coșul…')];
  if (!acte.length) {
    // Nothing left to go to: the view itself.
    if (focusDupa) queueMicrotask(() => document.querySelector<HTMLElement>('.centru')?.focus());
    focusDupa = null;
    return [...out, h('p', { class: 'slab', 'data-t': 'cos-gol' }, 'Coșul e gol.')];
  }
  const total = acte.reduce((s, a) => s + a.marime, 0);
  const corp = h(
    'tbody',
    {},
    acte.map((a, i) => {
      const f = a.loc ? folderulLui(a.loc, a.cod_loc) : null;
      return h(
        'tr',
        { 'data-t': 'cos-rand', 'data-nume': a.nume },
        h('td', { class: 'nume' }, a.original),
        h('td', { class: 'loc', 'data-t': 'cos-loc', title: a.loc || 'nu se știe: a fost trimis la coș de pe masă sau înainte ca OLVI să țină minte locul' }, f ? f.text : h('span', { class: 'slab' }, '—')),
        h('td', { class: 'data' }, cand(a.cand)),
        h('td', { class: 'suma' }, marimeOcteti(a.marime)),
        h(
          'td',
          { class: 'butoane' },
          f && f.exista ? h('button', { class: 'mic', 'data-t': 'pune-inapoi-la-loc', title: `în ${f.text}, pe poziția lui dacă e liberă`, onclick: () => puneLaLoc(a, i) }, 'Pune înapoi la locul lui') : null,
          h('button', { class: 'mic', 'data-t': 'pune-inapoi-pe-masa', onclick: () => puneInapoi(a) }, 'Pune înapoi pe masă'),
        ),
      );
    }),
  );
  oOprire(corp, () => [...corp.querySelectorAll<HTMLElement>('tr')]);
  const tabel = h(
    'table',
    { class: 'cos', 'data-t': 'cos' },
    h('thead', {}, h('tr', {}, h('th', {}, 'Actul'), h('th', {}, 'De unde'), h('th', {}, 'Trimis la coș'), h('th', { class: 'suma' }, 'Mărime'), h('th', {}, ''))),
    corp,
  );
  if (focusDupa) queueMicrotask(() => focuseaza(tabel));
  out.push(
    h(
      'div',
      { class: 'rand-form' },
      h('span', {}, `${nr(acte.length, 'act', 'acte')} · ${marimeOcteti(total)}`),
      h('button', { class: 'pericol', 'data-t': 'goleste-cos', onclick: () => golesteCosul(acte!.length) }, 'Golește coșul'),
    ),
    tabel,
  );
  return out;
}

// A whole redraw (a reload of the cabinet) forgets the trash's listing.
pe('tot', uitaCosul);
