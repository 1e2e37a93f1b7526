// Conflict copies: the banner that says what a sync tool left in the
// cabinet and what to do about it, and the dialog that takes in the cards
// of a copy of "date.txt" (those missing all at once, those that differ
// one by one, as the user ticks them). Nothing is taken in without a
// click, and the copies themselves are never deleted from here.

import { get, MAX_PARAM, encodedLength } from './api';
import { CAMPURI, DEF, Fisa } from './fields';
import { h, dialog, mesaj, Buton } from './ui';
import { S, eroare } from './state';
import { nr } from './texte';

interface Lipsa {
  cheie: string;
  f: Fisa;
}
interface Diferita {
  cheie: string;
  aici: Fisa;
  acolo: Fisa;
}

// A copy of the cards is a name in tehnic/ beginning with "date" and not
// "date_" (the cards before the version 16 migration): the program's list
// holds only names its conflict rule took for copies.
export function eCopieDeFise(cale: string): boolean {
  const nume = cale.slice('tehnic/'.length);
  return cale.startsWith('tehnic/') && !nume.includes('/') && /^date[^_]/i.test(nume);
}

function numeDin(cale: string): string {
  return cale.split('/').pop() || cale;
}

// Which document, folder or content a card's key names, as a reader says it.
function despreCheie(cheie: string): string {
  const cod = cheie.slice(2);
  if (cheie.startsWith('C:')) {
    for (const a of S.acte.values()) if (a.cod === cod) return `actul ${cod} (${numeDin(a.cale)})`;
    return `actul ${cod} (nu mai e în fișet)`;
  }
  if (cheie.startsWith('F:')) return `folderul ${cod}`;
  return 'un act găsit după conținut';
}

// Takes in `chei` from the copy, in requests that fit the program's limit.
async function preia(cale: string, chei: string[]): Promise<number> {
  let luate = 0;
  let grup: string[] = [];
  const trimite = async () => {
    if (!grup.length) return;
    const a = await get<{ adaugate: number; schimbate: number }>('/api/conflict/preia', { cale, chei: grup.join('\t') });
    luate += a.adaugate + a.schimbate;
    grup = [];
  };
  for (const k of chei) {
    if (grup.length && encodedLength([...grup, k].join('\t')) > MAX_PARAM) await trimite();
    grup.push(k);
  }
  await trimite();
  return luate;
}

function randLipsa(l: Lipsa): HTMLElement {
  return h('li', { 'data-t': 'conflict-lipsa', 'data-cheie': l.cheie }, h('strong', {}, l.f.den || '(fără denumire)'), ` — ${despreCheie(l.cheie)}`);
}

function randDiferit(d: Diferita): HTMLElement {
  const campuri = CAMPURI.filter((c) => d.aici[c] !== d.acolo[c]);
  return h(
    'li',
    { 'data-t': 'conflict-diferita', 'data-cheie': d.cheie },
    h('label', {}, h('input', { type: 'checkbox', 'data-cheie': d.cheie }), ' ', h('strong', {}, d.aici.den || d.acolo.den || '(fără denumire)'), ` — ${despreCheie(d.cheie)}`),
    h(
      'table',
      { class: 'conflict-campuri' },
      h('tr', {}, h('th', {}, 'Câmpul'), h('th', {}, 'Acum în OLVI'), h('th', {}, 'În copie')),
      campuri.map((c) => h('tr', {}, h('td', {}, DEF[c].eticheta), h('td', {}, d.aici[c] || '—'), h('td', {}, d.acolo[c] || '—'))),
    ),
  );
}

// The dialog of one copy of the cards. `dupa` runs after cards were taken in.
export async function deschideCopia(cale: string, dupa: () => Promise<void>): Promise<void> {
  let a: { lipsa: Lipsa[]; diferite: Diferita[] };
  try {
    a = await get('/api/conflict', { cale });
  } catch (e) {
    eroare(e, numeDin(cale));
    return;
  }
  const titlu = `Fișele din copia „${numeDin(cale)}”`;
  if (!a.lipsa.length && !a.diferite.length) {
    await dialog(titlu, 'Copia nu are nicio fișă pe care OLVI să nu o aibă deja la fel. O poți șterge din folderul tehnic.', [], 'Închide');
    return;
  }
  const corp = h(
    'div',
    { class: 'conflict', 'data-t': 'conflict-dialog' },
    a.lipsa.length
      ? [
          h('h3', {}, a.lipsa.length === 1 ? 'În copie e o fișă care lipsește din OLVI' : `În copie sunt ${nr(a.lipsa.length, 'fișă', 'fișe')} care lipsesc din OLVI`),
          h('ul', {}, a.lipsa.map(randLipsa)),
        ]
      : null,
    a.diferite.length
      ? [
          h('h3', {}, `${nr(a.diferite.length, 'fișă e', 'fișe sunt')} altfel în copie decât în OLVI`),
          h('p', {}, 'Bifează fișele pentru care vrei ce scrie în copie; celelalte rămân cum sunt acum.'),
          h('ul', {}, a.diferite.map(randDiferit)),
        ]
      : null,
  );
  const butoane: Buton[] = [];
  const n = a.lipsa.length;
  if (n) butoane.push({ text: n === 1 ? 'Preia fișa care lipsește' : `Preia cele ${nr(n, 'fișă', 'fișe')} care lipsesc`, valoare: 'lipsa', fel: 'principal' });
  if (a.diferite.length) butoane.push({ text: 'Preia din copie fișele bifate', valoare: 'bifate' });
  const ales = await dialog(titlu, corp, butoane);
  let chei: string[] = [];
  if (ales === 'lipsa') chei = a.lipsa.map((l) => l.cheie);
  else if (ales === 'bifate') chei = [...corp.querySelectorAll<HTMLInputElement>('input[type=checkbox]:checked')].map((c) => c.dataset.cheie!);
  else return;
  if (!chei.length) return void mesaj('Nu ai bifat nicio fișă: nu s-a preluat nimic.', 'info');
  try {
    const luate = await preia(cale, chei);
    mesaj(`S-au preluat ${nr(luate, 'fișă', 'fișe')} din „${numeDin(cale)}”. Copia rămâne în folderul tehnic până o ștergi.`, 'ok');
  } catch (e) {
    eroare(e, 'Preluarea fișelor');
  }
  await dupa();
}

// The banner for the `conflicte` list of /api/stare, or null when it is
// empty. `dupa` reloads the cabinet after cards were taken in.
export function bannerConflicte(conflicte: string[], dupa: () => Promise<void>): HTMLElement | null {
  if (!conflicte.length) return null;
  const tehnic = conflicte.filter((c) => c.startsWith('tehnic/'));
  const acte = conflicte.filter((c) => c.startsWith('ACTE/'));
  const fise = tehnic.filter(eCopieDeFise);
  const altele = tehnic.filter((c) => !eCopieDeFise(c));
  const parti: Node[] = [];
  if (tehnic.length) {
    parti.push(
      h('strong', {}, 'Copii făcute de sincronizare'),
      h(
        'p',
        {},
        'Programul de sincronizare a făcut copii ale fișelor sau ale altor fișiere tehnice ale OLVI, pentru că același cabinet a fost schimbat pe două calculatoare în același timp. ',
        'OLVI citește doar fișierele lui, așa că ce e numai în copii nu se vede în pagină. ',
        'Copiile rămân în folderul tehnic până le ștergi tu; OLVI nu șterge nimic.',
      ),
    );
    for (const c of fise) {
      parti.push(
        h(
          'div',
          { class: 'conflict-copie' },
          h('code', {}, c),
          ' ',
          h('button', { 'data-t': 'conflict-deschide', 'data-cale': c, onclick: () => void deschideCopia(c, dupa) }, 'Vezi fișele din copie și preia-le'),
        ),
      );
    }
    if (altele.length) {
      parti.push(
        h('p', {}, 'Copiile celorlalte fișiere tehnice nu au fișe; OLVI lucrează cu fișierele lui. Închide programul de sincronizare pe celălalt calculator, apoi șterge copiile:'),
        h('ul', {}, altele.map((c) => h('li', {}, h('code', {}, c)))),
      );
    }
  }
  if (acte.length) {
    parti.push(
      h('strong', {}, 'Acte cu același număr'),
      h('p', {}, 'În același folder, două acte (sau două foldere) au același număr, deci același cod, iar fișa unuia s-ar putea arăta la celălalt. Mută sau redenumește unul dintre ele, apoi apasă „Reîmprospătează”:'),
      h('ul', {}, acte.map((c) => h('li', {}, h('code', {}, c)))),
    );
  }
  return h('div', { class: 'banner-conflicte', 'data-t': 'conflicte', role: 'alert' }, parti);
}
