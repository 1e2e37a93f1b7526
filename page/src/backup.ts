// The backup view: the disks the program offers and a copy of the cabinet
// onto the chosen one. The copy's progress and its result belong to the
// module, not to the view: they are there when the view is shown again, and
// the result stays until it is closed; a copy that ends while another view
// is shown also leaves a report in the corner.

import { cere, get, Answer } from './api';
import { h, mesaj, marime, raport } from './ui';
import { mbText } from './texte';
import { nrActe } from './citire';
import { S, eroare, anunta } from './state';

interface Disc {
  lit: string;
  tip: string;
  eticheta: string;
  liber_mb: number;
  olvi: boolean;
}

let discuri: Disc[] | null = null;
// The cabinet's documents only in the cloud, which a backup downloads.
let nor = 0;
let discAles = '';
let salvare: { disc: string; r: Answer | null } | null = null;

function rezultat(r: Answer, inchide: () => void): HTMLElement[] {
  if (r.ok || r.partial) {
    return [
      h('strong', {}, r.ok ? 'Copia de siguranță e gata.' : `Copie parțială: ${r.motiv}`),
      h('div', {}, 'Folderul: ', h('code', { 'data-t': 'unde' }, String(r.unde))),
      h('div', {}, `Fișiere copiate: ${Number(r.fisiere).toLocaleString('ro-RO')} · ${mbText(Number(r.mb))}`),
      ...(Array.isArray(r.necitite) && r.necitite.length
        ? [h('div', { 'data-t': 'necitite' }, 'Nu s-au putut citi: ', ...(r.necitite as string[]).flatMap((c, i) => [i ? ', ' : '', h('code', {}, c)]))]
        : []),
      ...(Array.isArray(r.necopiate) && r.necopiate.length
        ? [h('div', { 'data-t': 'necopiate' }, 'Nu s-au copiat: ', ...(r.necopiate as string[]).flatMap((c, i) => [i ? ', ' : '', h('code', {}, c)]))]
        : []),
      h('button', { class: 'mic', 'data-t': 'inchide-salvare', onclick: inchide }, 'Am văzut'),
    ];
  }
  return [h('strong', {}, `Copia nu s-a făcut: ${r.motiv || 'motiv necunoscut'}`), h('div', {}, h('button', { class: 'mic', 'data-t': 'inchide-salvare', onclick: inchide }, 'Am văzut'))];
}

async function faSalvarea(disc: string): Promise<void> {
  salvare = { disc, r: null };
  anunta('centru');
  const r = await cere('/api/salvare', { disc });
  salvare = { disc, r };
  discuri = null;
  if (S.vedere === 'salvare') anunta('centru');
  else {
    const rap = raport(r.ok ? 'Copia de siguranță e gata' : r.partial ? 'Copie de siguranță parțială' : 'Copia de siguranță nu s-a făcut', r.ok ? 'ok' : r.partial ? 'partial' : 'eroare', 'raport-salvare');
    rap.corp.append(...rezultat(r, () => {
      rap.inchide();
      salvare = null;
    }));
  }
}

export function vedereSalvare(): Node[] {
  const corp = h('div', { 'data-t': 'discuri' });
  const stare = h('div', { class: 'stare', 'data-t': 'stare-salvare' });
  const deseneazaDiscuri = () => {
    if (!discuri) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Se caută discurile…'));
      return;
    }
    if (!discuri.length) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Nu e niciun disc pe care se poate scrie.'));
      return;
    }
    const fel: Record<string, string> = { USB: 'stick / disc USB', disc: 'disc fix', retea: 'disc în rețea' };
    corp.replaceChildren(
      ...discuri.map((d) =>
        h(
          'label',
          { class: `disc${d.olvi ? ' olvi' : ''}`, 'data-t': 'disc' },
          h('input', { type: 'radio', name: 'disc', value: d.lit, checked: discAles === d.lit, onchange: () => { discAles = d.lit; } }),
          h('strong', {}, `${d.lit}:`),
          h('span', {}, d.eticheta || '(fără etichetă)'),
          h('span', { class: 'slab' }, fel[d.tip] || d.tip),
          h('span', { class: 'liber' }, `${marime(d.liber_mb)} liberi`),
          d.olvi ? h('span', { class: 'eticheta avert' }, 'aici e chiar cabinetul') : null,
        ),
      ),
    );
  };
  deseneazaDiscuri();
  if (!discuri) {
    void get<{ discuri: Disc[]; nor?: number }>('/api/discuri').then(
      (r) => {
        discuri = r.discuri;
        nor = r.nor || 0;
        if (!discAles) discAles = (discuri.find((d) => d.tip === 'USB') || discuri.find((d) => !d.olvi) || discuri[0])?.lit || '';
        if (S.vedere === 'salvare') anunta('centru');
      },
      (e) => eroare(e),
    );
  }
  const lucreaza = !!salvare && !salvare.r;
  const buton = h('button', { class: 'principal', 'data-t': 'salveaza-copie', disabled: lucreaza }, 'Fă copia de siguranță') as HTMLButtonElement;
  buton.addEventListener('click', () => {
    if (!discAles) return mesaj('Alege un disc.', 'eroare');
    void faSalvarea(discAles);
  });
  if (salvare && !salvare.r) {
    stare.className = 'stare lucreaza';
    stare.replaceChildren(h('span', { class: 'rotita' }), ` Se copiază cabinetul pe discul ${salvare.disc}:… Nu scoate discul și nu închide OLVI până termină.`);
  } else if (salvare?.r) {
    const r = salvare.r;
    stare.className = `stare ${r.ok ? 'gata' : 'partial'}`;
    stare.replaceChildren(...rezultat(r, () => {
      salvare = null;
      anunta('centru');
    }));
  }
  return [
    h('h2', {}, 'Copie de siguranță'),
    h('p', { class: 'slab' }, 'Se copiază fișetul (ACTE), masa și folderul tehnic într-un folder nou cu data de azi, în OLVI_salvare pe discul ales. Coșul nu se copiază.'),
    corp,
    ...(discuri && nor
      ? [h('p', { class: 'avert-nor', 'data-t': 'avert-nor' }, `${nor === 1 ? '1 act e doar în cloud și va fi descărcat' : `${nrActe(nor)} sunt doar în cloud și vor fi descărcate`}: copia durează mai mult și are nevoie de internet.`)]
      : []),
    h('div', { class: 'actiuni' }, buton, h('button', { disabled: lucreaza, onclick: () => { discuri = null; anunta('centru'); } }, 'Caută din nou discurile')),
    stare,
  ];
}
