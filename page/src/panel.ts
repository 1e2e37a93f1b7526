// The document panel: the chosen document's name and code, what can be done
// with it, its preview and its record card.

import { fileUrl } from './api';
import { extensie, seUneste, IMAGINI } from './pdf';
import { h } from './ui';
import { S, cautaAdus, dePeMasa, gasesteAct, numeAfisat, vede } from './state';
import { adu, exporta, muta, puneInFiset, simplu, sterge, telefon } from './actions';
import { inTava } from './tray';
import { incarcaFisa } from './card';

let previzualizare = true;
let panou: HTMLElement;

export function construiestePanou(): HTMLElement {
  panou = h('section', { class: 'panou', 'aria-label': 'Actul ales' });
  return panou;
}

export function deseneazaPanou(): void {
  const cale = S.act;
  panou.hidden = !cale;
  document.querySelector('main')?.classList.toggle('cu-panou', !!cale);
  if (!cale) {
    panou.replaceChildren();
    return;
  }
  const a = gasesteAct(cale);
  const adus = cautaAdus(cale);
  const arh = S.acte.get(cale);
  const nume = a ? numeAfisat(a) : cale.split('/').pop()!;
  const butoane: Node[] = [];
  const f = S.folder;
  if (cale.startsWith('masa/')) {
    butoane.push(
      h(
        'button',
        {
          class: 'principal',
          'data-t': 'pune-in-fiset',
          disabled: !f,
          title: f ? `în ${f.cod} ${f.nume}` : 'alege întâi un folder în fișet',
          onclick: () => puneInFiset(cale),
        },
        f ? `Pune în fișet: ${f.cod} ${f.nume}` : 'Pune în fișet (alege un folder)',
      ),
    );
    const acasa = adus && !adus.lipsa && adus.cod.includes('.') ? S.noduri.get(adus.cod.slice(0, adus.cod.lastIndexOf('.'))) : undefined;
    if (acasa) {
      butoane.push(
        h('button', { 'data-t': 'pune-inapoi', onclick: () => puneInFiset(cale, acasa) }, `Pune înapoi la locul lui (${acasa.cod})`),
      );
    }
    if (dePeMasa(cale) && seUneste(cale)) butoane.push(h('button', { onclick: () => inTava(cale), disabled: S.tava.includes(cale) }, 'Pune în tavă'));
  } else {
    butoane.push(
      h('button', { 'data-t': 'adu', onclick: () => adu([cale]), disabled: arh?.masa }, arh?.masa ? 'E scos pe masă' : 'Scoate pe masă'),
      h('button', { 'data-t': 'muta', disabled: !f || arh?.masa, onclick: () => muta([cale]) }, f ? `Mută în ${f.cod}` : 'Mută (alege un folder)'),
    );
  }
  butoane.push(
    h('button', { onclick: () => simplu('/api/deschide', { cale }, 'S-a deschis cu programul lui.') }, 'Deschide'),
    h('button', { onclick: () => telefon(cale) }, 'Pentru telefon'),
    h('button', { onclick: () => exporta(cale, a) }, 'Exportă o copie'),
    h('button', { class: 'pericol', 'data-t': 'sterge', onclick: () => sterge(cale) }, 'Șterge'),
  );
  const prev = h('div', { class: 'previzualizare' });
  if (previzualizare) prev.appendChild(vedereFisier(cale));
  const formular = h('div', { class: 'fisa' }, h('p', { class: 'slab' }, 'Se încarcă fișa…'));
  const parti: (Node | null)[] = [
    h(
      'div',
      { class: 'panou-antet' },
      h('div', {}, h('h2', { 'data-t': 'titlu-act' }, nume), h('div', { class: 'slab cale' }, a?.cod ? `cod ${a.cod} · ${cale}` : cale)),
      h('button', { class: 'mic', 'aria-label': 'Închide', onclick: () => { S.act = null; deseneazaPanou(); vede.randuriArbore(); } }, '✕'),
    ),
    adus
      ? h(
          'div',
          { class: `caseta ${adus.lipsa ? 'pericol' : 'info'}` },
          adus.lipsa
            ? `Copie scoasă din fișet; originalul (${adus.orig}) nu mai există.`
            : `Copie scoasă din fișet. Originalul: ${adus.orig}. Fișa e a originalului.`,
        )
      : null,
    h('div', { class: 'actiuni' }, butoane),
    h(
      'label',
      { class: 'comutator' },
      h('input', { type: 'checkbox', checked: previzualizare, onchange: (e: Event) => { previzualizare = (e.target as HTMLInputElement).checked; deseneazaPanou(); } }),
      ' Previzualizare',
    ),
    prev,
    formular,
  ];
  panou.replaceChildren(...parti.filter((x): x is Node => !!x));
  void incarcaFisa(cale, formular);
}

function vedereFisier(cale: string): HTMLElement {
  const e = extensie(cale);
  const src = fileUrl(cale);
  if (e === 'pdf') return h('iframe', { src, title: 'Previzualizare PDF', 'data-t': 'prev-pdf' });
  if (IMAGINI.includes(e)) return h('img', { src, alt: 'Previzualizare', 'data-t': 'prev-img' });
  if (e === 'txt') return h('iframe', { src, title: 'Previzualizare text' });
  return h('p', { class: 'slab' }, 'Fișierul acesta nu se poate arăta aici; apasă „Deschide”.');
}
