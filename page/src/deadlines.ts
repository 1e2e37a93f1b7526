// Deadlines: expiry dates and maturities of archived documents, the
// "Termene" view and its printable list.

import { Fisa, dataRo, normalizeazaData, zileDeLa } from './fields';
import { Lista } from './pdf';
import { h } from './ui';
import { S, DocArb, deschideAct, numeAfisat, vede } from './state';
import { trimiteLista } from './lists';

// Days to the nearest deadline within a month and a half, for the tree's tag.
export function termenApropiat(f: Fisa): number | null {
  let best: number | null = null;
  for (const v of [f.exp, f.scadenta]) {
    if (!v) continue;
    const z = zileDeLa(new Date(), v);
    if (z !== null && z >= -30 && z <= 45 && (best === null || z < best)) best = z;
  }
  return best;
}

export interface Termen {
  d: DocArb;
  camp: 'exp' | 'scadenta';
  data: string;
  zile: number;
}

export function termene(luni: number): Termen[] {
  const azi = new Date();
  const pana = new Date(azi.getFullYear(), azi.getMonth() + luni, azi.getDate());
  const maxZile = Math.round((pana.getTime() - azi.getTime()) / 86400000);
  const out: Termen[] = [];
  for (const d of S.acte.values()) {
    for (const camp of ['exp', 'scadenta'] as const) {
      const z = zileDeLa(azi, d.f[camp]);
      if (z !== null && z >= -30 && z <= maxZile) out.push({ d, camp, data: normalizeazaData(d.f[camp])!, zile: z });
    }
  }
  return out.sort((a, b) => a.zile - b.zile);
}

export function randTermen(t: Termen): HTMLElement {
  const cand = t.zile < 0 ? `trecut de ${-t.zile} zile` : t.zile === 0 ? 'azi' : `în ${t.zile} zile`;
  return h(
    'div',
    { class: `rand termen${t.zile <= 30 ? ' urgent' : ''}`, 'data-t': 'termen', onclick: () => deschideAct(t.d.cale) },
    h('span', { class: 'data' }, dataRo(t.data)),
    h('span', { class: 'eticheta avert' }, t.camp === 'exp' ? 'expiră' : 'scadență'),
    h('span', { class: 'cod' }, t.d.cod),
    h('span', { class: 'nume' }, numeAfisat(t.d)),
    h('span', { class: 'slab' }, cand),
  );
}

export function vedereTermene(): Node[] {
  const lista_ = termene(S.lunileTermene);
  const sel = h('select', { 'aria-label': 'Perioada' }, [1, 3, 6, 12, 24].map((n) => h('option', { value: n }, `${n} ${n === 1 ? 'lună' : 'luni'}`)));
  sel.value = String(S.lunileTermene);
  sel.addEventListener('change', () => {
    S.lunileTermene = Number(sel.value);
    vede.centru();
  });
  return [
    h('h2', {}, 'Ce expiră sau ajunge la scadență'),
    h('div', { class: 'rand-form' }, h('span', {}, 'În următoarele'), sel, h('button', { 'data-t': 'lista-termene', onclick: () => listaTermene(lista_) }, 'Fă lista PDF')),
    h('p', { class: 'slab' }, 'Sunt cuprinse și termenele trecute în ultimele 30 de zile.'),
    lista_.length ? h('div', { class: 'termene' }, lista_.map(randTermen)) : h('p', { class: 'slab' }, 'Nimic în perioada aleasă.'),
  ];
}

async function listaTermene(t: Termen[]): Promise<void> {
  const l: Lista = {
    titlu: `Termene în următoarele ${S.lunileTermene} ${S.lunileTermene === 1 ? 'lună' : 'luni'}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${t.length} termene`,
    coloane: [
      { titlu: 'Data', latime: 1.3 },
      { titlu: 'Ce', latime: 1.2 },
      { titlu: 'Cod', latime: 1.3 },
      { titlu: 'Act', latime: 4 },
      { titlu: 'Cu / emis de', latime: 2.2 },
    ],
    randuri: t.map((x) => [dataRo(x.data), x.camp === 'exp' ? 'expiră' : 'scadență', x.d.cod, numeAfisat(x.d), x.d.f.cu || x.d.f.emit]),
  };
  await trimiteLista(l, `Termene ${S.lunileTermene} luni.pdf`);
}
