// The record card in the document panel: its fields in the order of the
// document's type, the deposit and credit figures, and saving.

import { cere, get } from './api';
import { CAMPURI, Camp, DEF, Fisa, TIPURI, areDate, bani, calculeaza, dataRo, fisaGoala, normalizeazaData, ordine, tipDupaValoare } from './fields';
import { h, mesaj } from './ui';
import { S, deschideAct, eroare, incarca } from './state';

export async function incarcaFisa(cale: string, loc: HTMLElement): Promise<void> {
  const a = await cere('/api/fisa', { cale });
  if (S.act !== cale) return;
  if (!a.ok) {
    loc.replaceChildren(h('p', { class: 'caseta pericol' }, a.motiv || 'fișa nu se poate citi'));
    return;
  }
  const date = { ...fisaGoala(), ...(a.date as Partial<Fisa>) };
  loc.replaceChildren(formularFisa(cale, date));
}

function campInput(c: Camp, v: string, laSchimbare: () => void): HTMLElement {
  const d = DEF[c];
  const id = `camp-${c}`;
  let input: HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;
  if (d.fel === 'tip') {
    const sel = h('select', { id, name: c });
    sel.append(h('option', { value: '' }, '— alege —'));
    for (const t of TIPURI) sel.append(h('option', { value: t.valoare }, t.eticheta));
    const tip = tipDupaValoare(v);
    if (v && !tip) sel.append(h('option', { value: v }, v));
    sel.value = tip ? tip.valoare : v;
    input = sel;
  } else if (d.fel === 'data') {
    const n = v ? normalizeazaData(v) : '';
    // A text that is no date stays visible as text, so nothing is lost.
    input = n === null ? h('input', { id, name: c, type: 'text', value: v }) : h('input', { id, name: c, type: 'date', value: n });
  } else if (d.fel === 'moneda') {
    input = h('input', { id, name: c, type: 'text', value: v, list: 'monede', autocomplete: 'off' });
  } else if (d.fel === 'lung') {
    input = h('textarea', { id, name: c, rows: 3 }, v) as HTMLTextAreaElement;
    input.value = v;
  } else {
    input = h('input', { id, name: c, type: 'text', value: v, inputmode: d.fel === 'numar' ? 'decimal' : undefined });
  }
  input.addEventListener('input', laSchimbare);
  input.addEventListener('change', laSchimbare);
  return h(
    'div',
    { class: `camp ${d.fel}`, 'data-camp': c },
    h('label', { for: id }, d.eticheta),
    input,
    d.ajutor ? h('small', {}, d.ajutor) : null,
  );
}

function formularFisa(cale: string, initial: Fisa): HTMLElement {
  const form = h('form', { class: 'formular', 'data-t': 'fisa', autocomplete: 'off' }) as HTMLFormElement;
  const calc = h('div', { class: 'calcul', 'data-t': 'calcul' });
  const valori = (): Fisa => {
    const f = fisaGoala();
    for (const c of CAMPURI) {
      const i = form.elements.namedItem(c) as HTMLInputElement | null;
      f[c] = i ? i.value.trim() : '';
    }
    return f;
  };
  const actualizeazaCalcul = () => {
    calc.replaceChildren(...vedereCalcul(valori()));
  };
  const construiesteCampuri = (f: Fisa) => {
    const { primele, restul } = ordine(f.tip);
    const laSchimbare = () => actualizeazaCalcul();
    const sus = primele.map((c) => campInput(c, f[c], laSchimbare));
    const jos = restul.map((c) => campInput(c, f[c], laSchimbare));
    const tipSel = sus.find((x) => x.dataset.camp === 'tip')?.querySelector('select');
    tipSel?.addEventListener('change', () => construiesteCampuri(valori()));
    const restCuDate = restul.some((c) => f[c]);
    form.replaceChildren(
      h('div', { class: 'campuri' }, sus),
      h('details', { class: 'alte', open: restCuDate }, h('summary', {}, `Alte câmpuri (${restul.length})`), h('div', { class: 'campuri' }, jos)),
      calc,
      h('datalist', { id: 'monede' }, ['lei', 'EUR', 'USD'].map((m) => h('option', { value: m }))),
      h(
        'div',
        { class: 'actiuni' },
        h('button', { type: 'submit', class: 'principal', 'data-t': 'salveaza-fisa' }, 'Salvează fișa'),
        h('span', { class: 'slab' }, 'Datele se păstrează ca AAAA-LL-ZZ.'),
      ),
    );
    actualizeazaCalcul();
  };
  construiesteCampuri(initial);
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    void salveazaFisa(cale, valori());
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

async function salveazaFisa(cale: string, f: Fisa): Promise<void> {
  const eraDeCompletat = S.masa.completare.findIndex((a) => a.cale === cale);
  try {
    await get('/api/fisa/salveaza', { cale, ...f });
  } catch (e) {
    return eroare(e, 'Fișa nu s-a salvat');
  }
  mesaj(areDate(f) ? 'Fișa s-a salvat.' : 'Fișa goală s-a șters.', 'ok');
  await incarca();
  // "rapid": go on with the next document that still needs its card.
  if (S.param.rapid === '1' && eraDeCompletat >= 0) {
    const urm = S.masa.completare[Math.min(eraDeCompletat, S.masa.completare.length - 1)];
    if (urm && urm.cale !== cale) deschideAct(urm.cale);
  }
}
