// The desk: the coming deadlines, the documents still to complete, those
// ready to file, and the copies brought out of the archive ("scoase din
// fișet"; files imported onto the desk are "puse pe masă").

import { h, semnNor } from './ui';
import { lista } from './vlist';
import { seUneste } from './fisiere';
import { nr } from './texte';
import { S, Act, Adus, arata, dePeMasa, deschideAct, numeAfisat, termeneleSuntAici } from './state';
import { termene, randTermen } from './deadlines';
import { inTava } from './tray';

function randMasa(a: Act, fel: 'completare' | 'noi'): HTMLElement {
  const pe = dePeMasa(a.cale);
  const eInTava = S.tava.includes(a.cale);
  return h(
    'div',
    { class: `rand${S.act === a.cale ? ' ales' : ''}`, 'data-cale': a.cale, 'data-t': `masa-${fel}`, onclick: () => deschideAct(a.cale) },
    h('span', { class: 'cod' }, a.cod || (pe ? 'masă' : '')),
    h('span', { class: 'nume' }, fel === 'noi' ? numeAfisat(a) : a.nume),
    fel === 'noi' && a.den ? h('span', { class: 'slab' }, a.nume) : null,
    semnNor(a),
    pe && seUneste(a.nume)
      ? h(
          'button',
          {
            class: 'mic',
            'data-t': 'in-tava',
            title: eInTava ? 'e deja în tavă' : 'pune în tavă, ca să-l unești cu altele într-un PDF',
            disabled: eInTava,
            onclick: (e: Event) => {
              e.stopPropagation();
              inTava(a.cale);
            },
          },
          eInTava ? 'în tavă' : '+ tavă',
        )
      : null,
  );
}

function randAdus(a: Adus): HTMLElement {
  return h(
    'div',
    { class: `rand${S.act === a.cale ? ' ales' : ''}`, 'data-cale': a.cale, 'data-t': 'masa-aduse', onclick: () => deschideAct(a.cale) },
    h('span', { class: 'cod' }, a.cod),
    h('span', { class: 'nume' }, numeAfisat(a)),
    h('span', { class: 'slab', title: a.orig }, `din ${a.orig.replace(/^ACTE\//, '')}`),
    a.lipsa ? h('span', { class: 'eticheta pericol', 'data-t': 'lipsa' }, 'originalul lipsește') : null,
  );
}

const cheie = (a: Act) => a.cale;

export function vedereMasa(): Node[] {
  const gata = termeneleSuntAici();
  const aproape = gata ? termene(2).filter((t) => t.zile <= 45) : [];
  const out: Node[] = [];
  if (!gata) {
    out.push(h('p', { class: 'slab', 'data-t': 'termene-se-incarca' }, 'Se încarcă fișetul… termenele apropiate apar când a venit tot.'));
  } else if (aproape.length) {
    out.push(
      h(
        'div',
        { class: 'caseta avert', 'data-t': 'termene-apropiate' },
        h('h2', {}, 'Atenție: termene apropiate'),
        aproape.slice(0, 8).map(randTermen),
        aproape.length > 8 ? h('button', { class: 'mic', onclick: () => arata('termene') }, `toate cele ${nr(aproape.length, 'termen', 'termene')}…`) : null,
      ),
    );
  }
  const gol = S.intreg && !S.acte.size && !S.masa.completare.length && !S.masa.noi.length && !S.masa.aduse.length;
  if (gol) {
    // A new cabinet: what to do first, not an empty list.
    out.push(
      h(
        'div',
        { class: 'caseta info bun-venit', 'data-t': 'bun-venit' },
        h('h2', {}, 'Bun venit în fișetul tău'),
        h(
          'ol',
          {},
          S.noduri.size
            ? null
            : h('li', {}, 'Fă folderele fișetului cu „Foldere noi” din stânga (de exemplu Casa, Bani, Sănătate).'),
          h('li', {}, 'Adu actele pe masă: trage fișierele oriunde în pagină sau apasă „Adaugă fișiere”.'),
          h('li', {}, 'Deschide fiecare act, completează-i fișa, alege folderul din stânga și apasă „Pune în fișet”.'),
        ),
      ),
    );
  }
  if (S.ultimulCod) {
    out.push(h('div', { class: 'caseta ok', 'data-t': 'ultimul-cod' }, 'Ultimul act pus în fișet are codul ', h('strong', {}, S.ultimulCod)));
  }
  out.push(
    h('h2', {}, `De completat (${S.masa.completare.length})`),
    h('p', { class: 'slab' }, 'Acte fără fișă: întâi cele de pe masă, apoi cele din fișet.'),
    lista(S.masa.completare, (a) => randMasa(a, 'completare'), gol ? 'Niciun act încă.' : 'Toate actele au fișa completată.', 'lista-completare', cheie),
    h('h2', {}, `Gata de pus în fișet (${S.masa.noi.length})`),
    lista(S.masa.noi, (a) => randMasa(a, 'noi'), 'Niciun act pe masă cu fișa completată.', 'lista-noi', cheie),
    h('h2', {}, `Copii scoase din fișet (${S.masa.aduse.length})`),
    lista(S.masa.aduse, randAdus, 'Nicio copie scoasă din fișet.', 'lista-aduse', cheie),
    h(
      'p',
      { class: 'slab import-ajutor' },
      'Ca să aduci acte noi pe masă, trage fișierele oriunde în pagină sau apasă „Adaugă fișiere”.',
    ),
  );
  return out;
}
