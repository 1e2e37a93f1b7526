// The page's own date field: it shows ZZ.LL.AAAA whatever the browser's
// language, reads the forms of normalizeazaData, offers a calendar, and
// says so visibly when a text is no date. The browser's date input follows
// the browser's language (mm/dd/yyyy in English) and was left for this.

import { dataRo, normalizeazaData } from './fields';
import { h, tineFocusul } from './ui';

const LUNI = ['ianuarie', 'februarie', 'martie', 'aprilie', 'mai', 'iunie', 'iulie', 'august', 'septembrie', 'octombrie', 'noiembrie', 'decembrie'];
const ZILE = ['Lu', 'Ma', 'Mi', 'Jo', 'Vi', 'Sâ', 'Du'];

export const AJUTOR_DATA = 'scrie ZZ.LL.AAAA, de ex. 15.01.2027';

// The stored value of a date field: "" when empty, YYYY-MM-DD for a date,
// the stored text itself when it was no date and is left untouched (so
// nothing is lost), null when the typed text is no date.
export function valoareData(input: HTMLInputElement): string | null {
  const t = input.value.trim();
  if (!t) return '';
  const n = normalizeazaData(t);
  if (n) return n;
  return t === (input.dataset.stocat ?? '').trim() ? t : null;
}

function arataEroarea(input: HTMLInputElement, eroare: HTMLElement): boolean {
  const ok = valoareData(input) !== null;
  input.setAttribute('aria-invalid', String(!ok));
  eroare.hidden = ok;
  eroare.textContent = ok ? '' : `„${input.value.trim()}” nu e o dată: ${AJUTOR_DATA}.`;
  return ok;
}

// A date field named `name`; `stocat` is the card's text. `laSchimbare`
// runs on every change that gives a new value.
export function campData(id: string, name: string, stocat: string, laSchimbare: () => void): { input: HTMLInputElement; el: HTMLElement } {
  const n = stocat ? normalizeazaData(stocat) : '';
  const input = h('input', {
    id,
    name,
    type: 'text',
    class: 'data-ro',
    value: n ? dataRo(n) : stocat,
    placeholder: 'ZZ.LL.AAAA',
    autocomplete: 'off',
    'aria-describedby': `${id}-eroare`,
  }) as HTMLInputElement;
  input.dataset.stocat = stocat;
  input.dataset.fel = 'data';
  const eroare = h('small', { class: 'eroare-data', id: `${id}-eroare`, 'data-t': 'eroare-data', hidden: true });
  if (stocat && !n) {
    // An old text that is no date: kept as it is, with a word on why.
    eroare.hidden = false;
    eroare.textContent = 'Textul acesta nu e o dată; se păstrează cum e până îl schimbi.';
  }
  input.addEventListener('input', () => {
    if (normalizeazaData(input.value)) arataEroarea(input, eroare);
    laSchimbare();
  });
  input.addEventListener('blur', () => {
    const v = valoareData(input);
    if (v && normalizeazaData(v)) input.value = dataRo(v);
    if (input.value.trim() || !eroare.hidden) arataEroarea(input, eroare);
  });
  const buton = h('button', { type: 'button', class: 'calendar-buton', 'aria-label': 'Alege din calendar', title: 'Alege din calendar' }, '▦');
  buton.addEventListener('click', () => deschideCalendar(input, buton, () => {
    arataEroarea(input, eroare);
    laSchimbare();
  }));
  return { input, el: h('div', { class: 'data-camp' }, h('div', { class: 'data-rand' }, input, buton), eroare) };
}

// Checks a date field now (before saving); false when it holds no date.
export function verificaData(input: HTMLInputElement): boolean {
  const eroare = document.getElementById(`${input.id}-eroare`);
  return eroare ? arataEroarea(input, eroare) : valoareData(input) !== null;
}

// ---- the calendar

let deschis: { inchide: () => void } | null = null;

function deschideCalendar(input: HTMLInputElement, buton: HTMLElement, ales: () => void): void {
  deschis?.inchide();
  const azi = new Date();
  const v = valoareData(input);
  const start = v && normalizeazaData(v) ? v.split('-').map(Number) : [azi.getFullYear(), azi.getMonth() + 1, azi.getDate()];
  let an = start[0];
  let luna = start[1] - 1;
  let zi = start[2];
  const titlu = h('strong', { 'aria-live': 'polite' });
  const grila = h('div', { class: 'calendar-grila', role: 'grid' });
  const cutie = h(
    'div',
    { class: 'calendar', role: 'dialog', 'aria-label': 'Calendar', 'data-t': 'calendar' },
    h(
      'div',
      { class: 'calendar-antet' },
      h('button', { type: 'button', class: 'mic', 'aria-label': 'Luna dinainte', onclick: () => muta(-1, 0) }, '‹'),
      titlu,
      h('button', { type: 'button', class: 'mic', 'aria-label': 'Luna următoare', onclick: () => muta(1, 0) }, '›'),
    ),
    grila,
  );
  const zileInLuna = () => new Date(an, luna + 1, 0).getDate();
  const deseneaza = (focus: boolean) => {
    titlu.textContent = `${LUNI[luna]} ${an}`;
    const prima = (new Date(an, luna, 1).getDay() + 6) % 7; // Monday first
    const celule: Node[] = ZILE.map((z) => h('span', { class: 'calendar-zi-sapt', role: 'columnheader' }, z));
    for (let i = 0; i < prima; i++) celule.push(h('span', {}));
    for (let d = 1; d <= zileInLuna(); d++) {
      const eAzi = an === azi.getFullYear() && luna === azi.getMonth() && d === azi.getDate();
      celule.push(
        h(
          'button',
          {
            type: 'button',
            class: `calendar-zi${d === zi ? ' ales' : ''}${eAzi ? ' azi' : ''}`,
            tabindex: d === zi ? 0 : -1,
            'aria-label': `${d} ${LUNI[luna]} ${an}`,
            'data-zi': d,
            onclick: () => alege(d),
          },
          String(d),
        ),
      );
    }
    grila.replaceChildren(...celule);
    if (focus) (grila.querySelector('.calendar-zi.ales') as HTMLElement | null)?.focus();
  };
  const muta = (luni: number, zile: number) => {
    if (zile) {
      const d = new Date(an, luna, zi + zile);
      an = d.getFullYear();
      luna = d.getMonth();
      zi = d.getDate();
    } else {
      const d = new Date(an, luna + luni, 1);
      an = d.getFullYear();
      luna = d.getMonth();
      zi = Math.min(zi, zileInLuna());
    }
    deseneaza(cutie.contains(document.activeElement));
  };
  const alege = (d: number) => {
    input.value = `${String(d).padStart(2, '0')}.${String(luna + 1).padStart(2, '0')}.${an}`;
    inchide();
    input.focus();
    ales();
  };
  const taste = (e: KeyboardEvent) => {
    const pas: Record<string, [number, number]> = {
      ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [0, -7], ArrowDown: [0, 7], PageUp: [-1, 0], PageDown: [1, 0],
    };
    if (e.key === 'Escape') {
      e.stopPropagation();
      e.preventDefault();
      inchide();
      buton.focus();
    } else if (pas[e.key] && (e.target as HTMLElement).classList.contains('calendar-zi')) {
      e.preventDefault();
      muta(...pas[e.key]);
    } else tineFocusul(cutie, e);
  };
  const afara = (e: Event) => {
    if (!cutie.contains(e.target as Node) && e.target !== buton) inchide();
  };
  const inchide = () => {
    cutie.remove();
    document.removeEventListener('mousedown', afara, true);
    deschis = null;
  };
  cutie.addEventListener('keydown', taste);
  document.addEventListener('mousedown', afara, true);
  deschis = { inchide };
  input.closest('.data-camp')!.appendChild(cutie);
  deseneaza(true);
}
