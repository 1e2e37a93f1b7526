// The cabinet as a whole, under the top bar: whether this program writes
// it or only reads it (another computer or account holds it), whether it
// took over a cabinet left open, and where the cabinet lives. Read from
// /api/stare at start and on every refresh.

import { get } from './api';
import { anunta, pe } from './state';
import { h, mesaj } from './ui';

export interface StareFiset {
  scriere: boolean;
  deschis_pe: string;
  utilizator: string;
  din: string;
  calculator: string;
  preluat: string;
  preluat_din: string;
  conflicte: string[];
  loc?: string;
}

// Other banners (conflict copies) add themselves here too, after these,
// each on the 'stare' change.
export const benzi = h('div', { class: 'benzi', 'data-t': 'benzi', role: 'status' });

export let stare: StareFiset | null = null;
// Banners the user closed, for this run of the page.
const inchise = new Set<string>();

// "10:03" today, "21.12.2026 10:03" another day, from "2026-12-21 10:03".
export function cand(din: string): string {
  const m = /^(\d{4})-(\d\d)-(\d\d) (\d\d:\d\d)$/.exec(din);
  if (!m) return din;
  const azi = new Date();
  const z = `${azi.getFullYear()}-${String(azi.getMonth() + 1).padStart(2, '0')}-${String(azi.getDate()).padStart(2, '0')}`;
  return din.startsWith(z) ? m[4] : `${m[3]}.${m[2]}.${m[1]} ${m[4]}`;
}

function unde(s: StareFiset): string {
  if (!s.deschis_pe) return 'în alt program';
  const aici = s.deschis_pe.toLowerCase() === s.calculator.toLowerCase();
  if (aici && s.utilizator) return `de ${s.utilizator} pe acest calculator`;
  return `pe ${s.deschis_pe}`;
}

function banda(cheie: string, fel: 'avert' | 'info', text: string, inchide = true): HTMLElement {
  const b = h('div', { class: `banda ${fel}`, 'data-t': `banda-${cheie}` }, h('span', {}, text));
  if (inchide) {
    b.append(
      h('button', {
        class: 'mic',
        onclick: () => {
          inchise.add(cheie);
          b.remove();
        },
      }, 'Am înțeles'),
    );
  }
  return b;
}

function vazut(): string | null {
  try {
    return localStorage.getItem('olvi-loc');
  } catch {
    return null;
  }
}
function tine(loc: string): void {
  try {
    localStorage.setItem('olvi-loc', loc);
  } catch {
    /* a private window: said again next time */
  }
}

function locText(loc: string): string {
  const unde = loc === 'retea' ? 'pe un disc din rețea' : `într-un folder sincronizat (${loc})`;
  return `Fișetul e ${unde}. Îl poți deschide de pe mai multe calculatoare, dar scrie doar cel care l-a deschis primul; celelalte doar îl citesc până se închide acolo.`;
}

export function deseneazaBenzi(): void {
  const s = stare;
  const out: Node[] = [];
  if (s && !s.scriere) {
    const din = s.din ? ` de la ${cand(s.din)}` : '';
    out.push(
      banda(
        'citire',
        'avert',
        `Fișetul e deschis ${unde(s)}${din}; aici doar îl poți citi. Când OLVI se închide acolo, apasă „Reîmprospătează” ca să poți lucra și aici.`,
        false,
      ),
    );
  }
  if (s && s.scriere && s.preluat && !inchise.has('preluat')) {
    const din = s.preluat_din ? ` (de la ${cand(s.preluat_din)})` : '';
    out.push(
      banda(
        'preluat',
        'info',
        `Fișetul rămăsese deschis pe ${s.preluat}${din}, dar programul de acolo nu mai merge; OLVI l-a preluat aici.`,
      ),
    );
  }
  // Said once: closed, it stays closed on this computer for that place.
  if (s && s.loc && !inchise.has('loc') && vazut() !== s.loc) {
    const b = banda('loc', 'info', locText(s.loc));
    b.querySelector('button')?.addEventListener('click', () => tine(s.loc!));
    out.push(b);
  }
  benzi.replaceChildren(...out);
}
// The first subscriber: the other banners are added after these.
pe('stare', deseneazaBenzi);

// Reads the state again; a program that only read and now writes (the
// holder closed) says so once.
export async function citesteStarea(): Promise<void> {
  let nou: StareFiset;
  try {
    nou = await get<StareFiset>('/api/stare');
  } catch {
    return;
  }
  const citea = stare && !stare.scriere;
  stare = nou;
  document.body.classList.toggle('doar-citire', !nou.scriere);
  if (citea && nou.scriere) mesaj('Acum poți lucra în fișet: nu mai e deschis în altă parte.', 'ok');
  anunta('stare');
}
