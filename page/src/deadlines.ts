// Deadlines: expiry dates and maturities (typed, or computed from a
// deposit's or a credit's start and months) of archived documents and of
// desk documents with a card; the "Termene" view and its printable list.

import { Fisa, dataRo, termeneleFisei, zileDeLaIso, ziUtc } from './fields';
import type { Lista } from './pdf';
import { h } from './ui';
import { candText, nr } from './texte';
import { S, ActFisa, deschideAct, numeAfisat, anunta, termeneleSuntAici } from './state';
import { trimiteLista } from './lists';

// Days to the nearest deadline within a month and a half, for the tree's tag.
export function termenApropiat(f: Fisa): number | null {
  let best: number | null = null;
  const azi = ziUtc(new Date());
  for (const t of termeneleFisei(f)) {
    const z = zileDeLaIso(azi, t.data);
    if (z >= -30 && z <= 45 && (best === null || z < best)) best = z;
  }
  return best;
}

export interface Termen {
  d: ActFisa;
  ce: string;
  data: string;
  calculata: boolean;
  zile: number;
}

export function termene(luni: number): Termen[] {
  const azi = new Date();
  const pana = new Date(azi.getFullYear(), azi.getMonth() + luni, azi.getDate());
  const maxZile = Math.round((pana.getTime() - azi.getTime()) / 86400000);
  const out: Termen[] = [];
  const aziUtc = ziUtc(azi);
  const adauga = (d: ActFisa) => {
    for (const t of termeneleFisei(d.f)) {
      const z = zileDeLaIso(aziUtc, t.data);
      if (z >= -30 && z <= maxZile) out.push({ d, ce: t.ce, data: t.data, calculata: t.calculata, zile: z });
    }
  };
  if (S.intreg) {
    for (const d of S.acte.values()) adauga(d);
  } else if (S.termeneVarf) {
    // Before the whole tree: its documents that may have a deadline, in its
    // order; a folder opened meanwhile holds the same document.
    for (const d of S.termeneVarf.values()) adauga(S.acte.get(d.cale) || d);
  }
  for (const d of S.fiseMasa.values()) adauga(d);
  return out.sort((a, b) => a.zile - b.zile);
}

export function randTermen(t: Termen): HTMLElement {
  return h(
    'div',
    {
      class: `rand termen${t.zile <= 30 ? ' urgent' : ''}`,
      'data-t': 'termen',
      'data-cale': t.d.cale,
      tabindex: 0,
      onclick: () => deschideAct(t.d.cale),
    },
    h('span', { class: 'data' }, dataRo(t.data)),
    h('span', { class: 'eticheta avert', title: t.calculata ? 'calculată din data constituirii și durată' : null }, t.calculata ? `${t.ce} (calculată)` : t.ce),
    h('span', { class: 'cod' }, t.d.cod || 'masă'),
    h('span', { class: 'nume' }, numeAfisat(t.d)),
    h('span', { class: 'slab' }, candText(t.zile)),
  );
}

export function vedereTermene(): Node[] {
  // The deadlines are every document's: none shown before their cards came
  // would read as none at all.
  if (!termeneleSuntAici()) {
    return [
      h('h2', {}, 'Ce expiră sau ajunge la scadență'),
      h('p', { class: 'slab', 'data-t': 'termene-se-incarca' }, 'Se încarcă fișetul… termenele apar când a venit tot.'),
    ];
  }
  const lista_ = termene(S.lunileTermene);
  const sel = h('select', { 'aria-label': 'Perioada' }, [1, 3, 6, 12, 24].map((n) => h('option', { value: n }, nr(n, 'lună', 'luni'))));
  sel.value = String(S.lunileTermene);
  sel.addEventListener('change', () => {
    S.lunileTermene = Number(sel.value);
    anunta('centru');
  });
  return [
    h('h2', {}, 'Ce expiră sau ajunge la scadență'),
    h('div', { class: 'rand-form' }, h('span', {}, 'În următoarele'), sel, h('button', { 'data-t': 'lista-termene', onclick: () => listaTermene(lista_) }, 'Fă lista PDF')),
    h('p', { class: 'slab' }, 'Sunt cuprinse și termenele trecute în ultimele 30 de zile, și scadențele calculate din fișele depozitelor și creditelor.'),
    lista_.length ? h('div', { class: 'termene' }, lista_.map(randTermen)) : h('p', { class: 'slab' }, 'Nimic în perioada aleasă.'),
  ];
}

async function listaTermene(t: Termen[]): Promise<void> {
  const l: Lista = {
    titlu: `Termene în următoarele ${nr(S.lunileTermene, 'lună', 'luni')}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${nr(t.length, 'termen', 'termene')}`,
    coloane: [
      { titlu: 'Data', latime: 1.3, intreg: true },
      { titlu: 'Ce', latime: 1.6 },
      { titlu: 'Cod', latime: 1.3, intreg: true },
      { titlu: 'Act', latime: 4 },
      { titlu: 'Cu / emis de', latime: 2.2 },
    ],
    randuri: t.map((x) => [dataRo(x.data), x.ce, x.d.cod || 'masă', numeAfisat(x.d), x.d.f.cu || x.d.f.emit]),
  };
  await trimiteLista(l, `Termene ${S.lunileTermene} ${S.lunileTermene === 1 ? 'lună' : 'luni'}.pdf`);
}
