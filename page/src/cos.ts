// The trash ("coșul", the folder STERS): what was sent there, when and how
// big; a document put back goes onto the desk, where its card is found
// again by its content; emptying the trash deletes for good, after asking.

import { get, cere } from './api';
import { h, mesaj, dialog, marimeOcteti } from './ui';
import { nr } from './texte';
import { S, anunta, deschideAct, eroare, incarca, pe } from './state';

interface DinCos {
  nume: string; // the name in the trash, with its time stamp
  original: string; // the name it had
  cand: string; // "YYYY-MM-DD HH:MM:SS", "" when the name has no stamp
  marime: number; // bytes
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
  } catch (e) {
    eroare(e, `„${a.original}” nu s-a pus înapoi`);
    uitaCosul();
  }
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
      'Actele șterse „la coș” stau aici până golești coșul. „Pune înapoi pe masă” aduce actul pe masă, unde fișa lui se regăsește după conținut; de acolo îl pui din nou în fișet.',
    ),
  ];
  if (!acte) return [...out, h('p', { class: 'slab' }, 'Se citește coșul…')];
  if (!acte.length) return [...out, h('p', { class: 'slab', 'data-t': 'cos-gol' }, 'Coșul e gol.')];
  const total = acte.reduce((s, a) => s + a.marime, 0);
  out.push(
    h(
      'div',
      { class: 'rand-form' },
      h('span', {}, `${nr(acte.length, 'act', 'acte')} · ${marimeOcteti(total)}`),
      h('button', { class: 'pericol', 'data-t': 'goleste-cos', onclick: () => golesteCosul(acte!.length) }, 'Golește coșul'),
    ),
    h(
      'table',
      { class: 'cos', 'data-t': 'cos' },
      h('thead', {}, h('tr', {}, h('th', {}, 'Actul'), h('th', {}, 'Trimis la coș'), h('th', { class: 'suma' }, 'Mărime'), h('th', {}, ''))),
      h(
        'tbody',
        {},
        acte.map((a) =>
          h(
            'tr',
            { 'data-t': 'cos-rand', 'data-nume': a.nume },
            h('td', { class: 'nume' }, a.original),
            h('td', { class: 'data' }, cand(a.cand)),
            h('td', { class: 'suma' }, marimeOcteti(a.marime)),
            h('td', {}, h('button', { class: 'mic', 'data-t': 'pune-inapoi-pe-masa', onclick: () => puneInapoi(a) }, 'Pune înapoi pe masă')),
          ),
        ),
      ),
    ),
  );
  return out;
}

// A whole redraw (a reload of the cabinet) forgets the trash's listing.
pe('tot', uitaCosul);
