// The backup view: the disks the program offers and a copy of the cabinet
// onto the chosen one.

import { cere, get } from './api';
import { h, mesaj, marime } from './ui';
import { S, eroare, vede } from './state';

interface Disc {
  lit: string;
  tip: string;
  eticheta: string;
  liber_mb: number;
  olvi: boolean;
}

let discuri: Disc[] | null = null;
let discAles = '';
let salvareInCurs = false;

export function vedereSalvare(): Node[] {
  const corp = h('div', { 'data-t': 'discuri' });
  const stare = h('div', { class: 'stare', 'data-t': 'stare-salvare' });
  const deseneazaDiscuri = () => {
    if (!discuri) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Caut discurile…'));
      return;
    }
    if (!discuri.length) {
      corp.replaceChildren(h('p', { class: 'slab' }, 'Nu găsesc niciun disc pe care să scriu.'));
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
    void get<{ discuri: Disc[] }>('/api/discuri').then(
      (r) => {
        discuri = r.discuri;
        if (!discAles) discAles = (discuri.find((d) => d.tip === 'USB') || discuri.find((d) => !d.olvi) || discuri[0])?.lit || '';
        if (S.vedere === 'salvare') vede.centru();
      },
      (e) => eroare(e),
    );
  }
  const buton = h('button', { class: 'principal', 'data-t': 'salveaza-copie', disabled: salvareInCurs }, 'Fă copia de siguranță') as HTMLButtonElement;
  buton.addEventListener('click', async () => {
    if (!discAles) return mesaj('Alege un disc.', 'eroare');
    salvareInCurs = true;
    buton.disabled = true;
    stare.className = 'stare lucreaza';
    stare.replaceChildren(h('span', { class: 'rotita' }), ` Se copiază cabinetul pe discul ${discAles}:… Nu scoate discul și nu închide OLVI până termină.`);
    const r = await cere('/api/salvare', { disc: discAles });
    salvareInCurs = false;
    buton.disabled = false;
    if (r.ok || r.partial) {
      stare.className = `stare ${r.ok ? 'gata' : 'partial'}`;
      stare.replaceChildren(
        h('strong', {}, r.ok ? 'Copia de siguranță e gata.' : `Copie parțială: ${r.motiv}`),
        h('div', {}, 'Folderul: ', h('code', { 'data-t': 'unde' }, String(r.unde))),
        h('div', {}, `Fișiere copiate: ${r.fisiere} · ${Number(r.mb).toFixed(1).replace('.', ',')} MB`),
      );
    } else {
      stare.className = 'stare partial';
      stare.textContent = r.motiv || 'copia nu s-a putut face';
    }
    discuri = null;
  });
  return [
    h('h2', {}, 'Copie de siguranță'),
    h('p', { class: 'slab' }, 'Se copiază fișetul (ACTE), masa și folderul tehnic într-un folder nou cu data de azi, în OLVI_salvare pe discul ales. Coșul nu se copiază.'),
    corp,
    h('div', { class: 'actiuni' }, buton, h('button', { onclick: () => { discuri = null; vede.centru(); } }, 'Caută din nou discurile')),
    stare,
  ];
}
