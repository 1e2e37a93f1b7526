// The three user parameters, kept by the program. What is typed and not
// yet saved stays when another view is shown and the view comes back.

import { get } from './api';
import { Parametri } from './fields';
import { h, mesaj } from './ui';
import { S, eroare } from './state';

let ciorna: Parametri | null = null;

export function parametriNesalvati(): boolean {
  return !!ciorna && (ciorna.curs !== S.param.curs || ciorna.impozit !== S.param.impozit || ciorna.rapid !== S.param.rapid);
}

export async function citesteParametrii(): Promise<void> {
  try {
    const p = await get<Parametri>('/api/parametri');
    S.param = { curs: p.curs, impozit: p.impozit, rapid: p.rapid };
  } catch (e) {
    eroare(e, 'Parametrii nu se pot citi');
  }
}

export function vedereParametri(): Node[] {
  const v = ciorna ?? S.param;
  const curs = h('input', { type: 'text', id: 'p-curs', value: v.curs, inputmode: 'decimal', 'data-t': 'p-curs' }) as HTMLInputElement;
  const impozit = h('input', { type: 'text', id: 'p-impozit', value: v.impozit, inputmode: 'decimal', 'data-t': 'p-impozit' }) as HTMLInputElement;
  const rapid = h('input', { type: 'checkbox', id: 'p-rapid', checked: v.rapid === '1', 'data-t': 'p-rapid' }) as HTMLInputElement;
  const nota = h('p', { class: 'slab nesalvat', 'data-t': 'parametri-nesalvati', hidden: !parametriNesalvati() }, 'Schimbările nu sunt salvate încă.');
  const tine = () => {
    ciorna = { curs: curs.value, impozit: impozit.value, rapid: rapid.checked ? '1' : '0' };
    nota.hidden = !parametriNesalvati();
  };
  for (const i of [curs, impozit, rapid]) i.addEventListener(i === rapid ? 'change' : 'input', tine);
  const salveaza = async () => {
    try {
      const r = await get<Parametri>('/api/parametri/salveaza', { curs: curs.value, impozit: impozit.value, rapid: rapid.checked ? '1' : '0' });
      S.param = { curs: r.curs, impozit: r.impozit, rapid: r.rapid };
      ciorna = null;
      nota.hidden = true;
      mesaj('Parametrii s-au salvat.', 'ok');
    } catch (e) {
      eroare(e, 'Parametrii nu s-au salvat');
    }
  };
  return [
    h('h2', {}, 'Parametri'),
    h(
      'div',
      { class: 'campuri param' },
      h('div', { class: 'camp' }, h('label', { for: 'p-curs' }, 'Cursul euro (lei pentru 1 EUR)'), curs, h('small', {}, 'cu el, sumele în euro din fișe apar și în lei')),
      h('div', { class: 'camp' }, h('label', { for: 'p-impozit' }, 'Impozitul pe dobândă (%)'), impozit, h('small', {}, 'se scade din dobânda depozitelor care nu au impozitul lor în fișă; gol = 10%')),
      h(
        'div',
        { class: 'camp bifa' },
        h('label', { for: 'p-rapid' }, rapid, 'Completare rapidă'),
        h('small', {}, 'după ce salvezi fișa unui act de completat, se deschide singur următorul act fără fișă'),
      ),
    ),
    nota,
    h('div', { class: 'actiuni' }, h('button', { class: 'principal', 'data-t': 'salveaza-parametri', onclick: salveaza }, 'Salvează parametrii')),
  ];
}
