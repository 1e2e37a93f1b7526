// The record card in the document panel: its fields in the order of the
// document's type, the deposit and credit figures, and saving. The open
// card remembers what it was loaded with, so that unsaved changes are
// asked about before they are dropped and survive a redraw of the panel.

import { cere, get } from './api';
import { CAMPURI, Camp, DEF, Fisa, TIPURI, areDate, bani, calculeaza, dataRo, fisaGoala, ordine, tipDupaValoare } from './fields';
import { h, mesaj, dialog } from './ui';
import { campData, valoareData, verificaData, AJUTOR_DATA } from './datefield';
import { S, cereri, deschideAct, eroare, fisaSalvata, incarca } from './state';

interface Deschisa {
  cale: string;
  form: HTMLFormElement;
  initial: Fisa;
}

let deschisa: Deschisa | null = null;
// The next card to load takes the focus on its first field (quick completion).
let focusPrimulCamp = false;

function intrare(form: HTMLFormElement, c: Camp): HTMLInputElement | null {
  return form.elements.namedItem(c) as HTMLInputElement | null;
}

// What the fields hold now, dates as stored (a text that is no date as typed).
function valoriBrute(form: HTMLFormElement): Fisa {
  const f = fisaGoala();
  for (const c of CAMPURI) {
    const i = intrare(form, c);
    if (!i) continue;
    f[c] = i.dataset.fel === 'data' ? (valoareData(i) ?? i.value.trim()) : i.value.trim();
  }
  return f;
}

export function fisaNesalvata(): boolean {
  return !!deschisa && deschisa.form.isConnected && esteSchimbata(deschisa);
}

// Before the open card is left: true when it may go (nothing unsaved, saved,
// or the changes dropped on purpose).
export async function gardaFisei(): Promise<boolean> {
  if (!fisaNesalvata()) return true;
  const d = deschisa!;
  const r = await dialog(
    'Fișa nu e salvată',
    'Ai schimbat fișa actului deschis și nu ai salvat-o. Ce faci cu schimbările?',
    [
      { text: 'Salvează fișa', valoare: 'salveaza', fel: 'principal' },
      { text: 'Renunță la schimbări', valoare: 'arunca', fel: 'pericol' },
    ],
    'Rămân la fișă',
  );
  if (r === 'arunca') {
    deschisa = null;
    return true;
  }
  if (r === 'salveaza') return salveazaFisa(d, false);
  return false;
}

// Puts the card of `cale` into `loc`. A card still open for the same
// document is kept when it holds unsaved changes; else it is read again.
export async function incarcaFisa(cale: string, loc: HTMLElement): Promise<void> {
  if (deschisa?.cale === cale) {
    const vechi = deschisa.form;
    loc.replaceChildren(vechi);
    if (esteSchimbata(deschisa)) return;
  }
  const a = await cere('/api/fisa', { cale });
  if (S.act !== cale || !loc.isConnected) return;
  if (!a.ok) {
    loc.replaceChildren(h('p', { class: 'caseta pericol' }, a.motiv || 'fișa nu se poate citi'));
    return;
  }
  if (deschisa?.cale === cale && esteSchimbata(deschisa)) return; // typed meanwhile
  const date = { ...fisaGoala(), ...(a.date as Partial<Fisa>) };
  const inainte = deschisa?.cale === cale ? (document.activeElement as HTMLInputElement | null) : null;
  const numeFocus = inainte && deschisa!.form.contains(inainte) ? inainte.name : '';
  const form = formularFisa(cale, date);
  loc.replaceChildren(form);
  if (numeFocus) (form.elements.namedItem(numeFocus) as HTMLElement | null)?.focus();
  if (focusPrimulCamp) {
    focusPrimulCamp = false;
    (form.querySelector('input, select, textarea') as HTMLElement | null)?.focus();
  }
}

function esteSchimbata(d: Deschisa): boolean {
  const acum = valoriBrute(d.form);
  return CAMPURI.some((c) => acum[c] !== (d.initial[c] || '').trim());
}

function campInput(c: Camp, v: string, stocat: string, laSchimbare: () => void): HTMLElement {
  const d = DEF[c];
  const id = `camp-${c}`;
  let input: HTMLElement;
  if (d.fel === 'tip') {
    const sel = h('select', { id, name: c });
    sel.append(h('option', { value: '' }, '— alege —'));
    for (const t of TIPURI) sel.append(h('option', { value: t.valoare }, t.eticheta));
    const tip = tipDupaValoare(v);
    if (v && !tip) sel.append(h('option', { value: v }, v));
    sel.value = tip ? tip.valoare : v;
    input = sel;
  } else if (d.fel === 'data') {
    const cd = campData(id, c, stocat, laSchimbare);
    if (v !== stocat) cd.input.value = v;
    input = cd.el;
  } else if (d.fel === 'moneda') {
    input = h('input', { id, name: c, type: 'text', value: v, list: 'monede', autocomplete: 'off' });
  } else if (d.fel === 'lung') {
    const t = h('textarea', { id, name: c, rows: 3 }, v) as HTMLTextAreaElement;
    t.value = v;
    input = t;
  } else {
    input = h('input', { id, name: c, type: 'text', value: v, inputmode: d.fel === 'numar' ? 'decimal' : undefined });
  }
  if (d.fel !== 'data') {
    input.addEventListener('input', laSchimbare);
    input.addEventListener('change', laSchimbare);
  }
  return h(
    'div',
    { class: `camp ${d.fel}`, 'data-camp': c },
    h('label', { for: id }, d.eticheta),
    input,
    d.ajutor ? h('small', {}, d.ajutor) : null,
  );
}

function formularFisa(cale: string, initial: Fisa): HTMLFormElement {
  const form = h('form', { class: 'formular', 'data-t': 'fisa', autocomplete: 'off', novalidate: true }) as HTMLFormElement;
  const d: Deschisa = { cale, form, initial };
  deschisa = d;
  const calc = h('div', { class: 'calcul', 'data-t': 'calcul' });
  const actualizeazaCalcul = () => {
    calc.replaceChildren(...vedereCalcul(valoriBrute(form)));
  };
  const construiesteCampuri = (f: Fisa) => {
    const { primele, restul } = ordine(f.tip);
    const laSchimbare = () => actualizeazaCalcul();
    // Typed text as it is (a date as typed, even when it is no date yet).
    const text = (c: Camp) => {
      const i = intrare(form, c);
      return i ? i.value : f[c];
    };
    const sus = primele.map((c) => campInput(c, text(c), initial[c], laSchimbare));
    const jos = restul.map((c) => campInput(c, text(c), initial[c], laSchimbare));
    const tipSel = sus.find((x) => x.dataset.camp === 'tip')?.querySelector('select');
    tipSel?.addEventListener('change', () => {
      construiesteCampuri(valoriBrute(form));
      (form.elements.namedItem('tip') as HTMLElement | null)?.focus();
    });
    const restCuDate = restul.some((c) => text(c));
    form.replaceChildren(
      h('div', { class: 'campuri' }, sus),
      h('details', { class: 'alte', open: restCuDate }, h('summary', {}, `Alte câmpuri (${restul.length})`), h('div', { class: 'campuri' }, jos)),
      calc,
      h('datalist', { id: 'monede' }, ['lei', 'EUR', 'USD'].map((m) => h('option', { value: m }))),
      h(
        'div',
        { class: 'actiuni' },
        h('button', { type: 'submit', class: 'principal', 'data-t': 'salveaza-fisa' }, 'Salvează fișa'),
        h('span', { class: 'slab' }, `Datele: ${AJUTOR_DATA}.`),
      ),
    );
    actualizeazaCalcul();
  };
  construiesteCampuri(initial);
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    void salveazaFisa(d, true);
  });
  return form;
}

function vedereCalcul(f: Fisa): Node[] {
  const c = calculeaza(f, S.param);
  if (!c) return [];
  const out: Node[] = [h('h3', {}, c.titlu)];
  if (c.lipsa.length) {
    out.push(h('p', { class: 'slab' }, `Pentru calcul completează: ${c.lipsa.join(', ')}.`));
    return out;
  }
  const tabel = h('table', {}, h('tr', {}, h('th', {}, ''), h('th', {}, c.moneda), c.lei ? h('th', {}, 'lei') : null));
  for (const r of c.randuri) {
    tabel.append(
      h('tr', {}, h('td', {}, r.eticheta), h('td', { class: 'suma' }, bani(r.valoare)), c.lei ? h('td', { class: 'suma' }, bani(r.valoare * c.curs)) : null),
    );
  }
  out.push(tabel);
  if (c.scadenta) out.push(h('p', { class: 'slab' }, `Scadența: ${dataRo(c.scadenta)}`));
  if (!c.lei && c.moneda.toUpperCase() === 'EUR') out.push(h('p', { class: 'slab' }, 'Pune cursul EUR în Parametri ca să vezi și suma în lei.'));
  return out;
}

// Saves the card; `continua` goes on as after a save with the button (the
// quick completion, the focus), which a save asked for on leaving does not.
async function salveazaFisa(d: Deschisa, continua: boolean): Promise<boolean> {
  const { cale, form } = d;
  for (const c of CAMPURI) {
    const i = intrare(form, c);
    if (i?.dataset.fel === 'data' && !verificaData(i)) {
      const det = i.closest('details');
      if (det) det.open = true;
      i.focus();
      mesaj(`${DEF[c].eticheta}: „${i.value.trim()}” nu e o dată; ${AJUTOR_DATA}. Fișa nu s-a salvat.`, 'eroare');
      return false;
    }
  }
  const f = valoriBrute(form);
  const eraDeCompletat = S.masa.completare.findIndex((a) => a.cale === cale);
  try {
    await get('/api/fisa/salveaza', { cale, ...f });
  } catch (e) {
    eroare(e, 'Fișa nu s-a salvat');
    return false;
  }
  d.initial = f;
  fisaSalvata(cale, f);
  mesaj(areDate(f) ? 'Fișa s-a salvat.' : 'Fișa goală s-a șters.', 'ok');
  if (!continua) {
    void incarca();
    return true;
  }
  await incarca();
  // "rapid": go on with the next document that still needs its card.
  if (S.param.rapid === '1' && eraDeCompletat >= 0) {
    const urm = S.masa.completare[Math.min(eraDeCompletat, S.masa.completare.length - 1)];
    if (urm && urm.cale !== cale) {
      focusPrimulCamp = true;
      if (!(await deschideAct(urm.cale))) focusPrimulCamp = false;
      return true;
    }
  }
  cereri.focusDupaFisa(cale);
  return true;
}

cereri.paraseste = gardaFisei;
