// Folder work: the picked folder's view with renaming, its documents, its
// printable list and removal, and new folders made from typed paths.

import { cere } from './api';
import { dataRo } from './fields';
import { Lista } from './pdf';
import { h, mesaj, dialog } from './ui';
import { lista } from './vlist';
import { S, DocArb, Nod, deschideAct, incarca, numeAfisat } from './state';
import { muta, puneInFiset } from './actions';
import { trimiteLista } from './lists';

export function vedereFolder(): Node[] {
  const f = S.folder;
  const out: Node[] = [];
  const sub = f ? f.cod : '';
  out.push(
    h('h2', { 'data-t': 'titlu-folder' }, f ? `${f.cod} ${f.nume}` : 'Fișetul întreg'),
    h('p', { class: 'slab' }, f ? `${f.cale} · ${f.total ?? 0} acte` : 'Aici creezi folderele de la rădăcina fișetului.'),
  );
  if (f) {
    const inNume = h('input', { type: 'text', value: f.nume, 'aria-label': 'Numele nou', 'data-t': 'nume-nou' }) as HTMLInputElement;
    const cuSub = h('input', { type: 'checkbox', checked: true }) as HTMLInputElement;
    out.push(
      h(
        'div',
        { class: 'caseta' },
        h('h3', {}, 'Redenumește'),
        h('div', { class: 'rand-form' }, h('span', { class: 'cod' }, f.cod), inNume, h('button', { 'data-t': 'redenumeste', onclick: () => redenumeste(f, inNume.value) }, 'Redenumește')),
        h('small', { class: 'slab' }, 'Numărul de poziție rămâne, deci codurile actelor nu se schimbă.'),
      ),
      h(
        'div',
        { class: 'caseta' },
        h('h3', {}, 'Acte'),
        h(
          'div',
          { class: 'actiuni' },
          h('button', { 'data-t': 'muta-aici', disabled: !S.bifate.size, onclick: () => muta([...S.bifate]) }, `Mută aici actele bifate (${S.bifate.size})`),
          h('button', { 'data-t': 'lista-folder', onclick: () => listaFolder(f, cuSub.checked) }, 'Listă PDF cu actele'),
          h('label', {}, cuSub, ' cu subfolderele'),
          h('button', { class: 'pericol', 'data-t': 'sterge-folder', onclick: () => stergeFolder(f) }, 'Șterge folderul'),
        ),
        S.act && S.act.startsWith('masa/')
          ? h('button', { class: 'principal', onclick: () => puneInFiset(S.act!, f) }, `Pune aici actul deschis`)
          : null,
      ),
    );
  }
  const cai = h('textarea', { rows: 5, 'data-t': 'cai-noi', placeholder: 'Casa/Facturi/2024\nMașina/Asigurări\nSănătate' }) as HTMLTextAreaElement;
  out.push(
    h(
      'div',
      { class: 'caseta' },
      h('h3', {}, f ? 'Subfoldere noi aici' : 'Foldere noi'),
      h('p', { class: 'slab' }, 'Un drum pe rând, numele despărțite prin „/”; folderele care există deja se refolosesc, anii (2024) devin foldere de an.'),
      cai,
      h('div', { class: 'actiuni' }, h('button', { class: 'principal', 'data-t': 'genereaza', onclick: () => genereaza(sub, cai.value) }, 'Creează folderele')),
    ),
  );
  if (f && f.a.length) {
    out.push(h('h3', {}, `Actele din folder (${f.a.length})`), lista(f.a, (d) => randDocFolder(d), '', 'acte-folder'));
  }
  return out;
}

function randDocFolder(d: DocArb): HTMLElement {
  return h(
    'div',
    { class: `rand${S.act === d.cale ? ' ales' : ''}`, onclick: () => deschideAct(d.cale) },
    h('span', { class: 'cod' }, d.cod),
    h('span', { class: 'nume' }, numeAfisat(d)),
    d.f.data ? h('span', { class: 'slab' }, dataRo(d.f.data)) : null,
    d.f.exp ? h('span', { class: 'slab' }, `expiră ${dataRo(d.f.exp)}`) : null,
  );
}

async function genereaza(sub: string, text: string): Promise<void> {
  const cai = text.split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l.trim()).join('\n');
  if (!cai) return mesaj('Scrie cel puțin un nume de folder.', 'eroare');
  const r = await cere('/api/structura/genereaza', { sub, cai });
  if (r.ok) mesaj(`Foldere create: ${r.facute}.`, 'ok');
  else if (typeof r.nume === 'string') mesaj(`${r.motiv} — „${r.nume}” (create înainte: ${r.facute})`, 'eroare');
  else mesaj(r.motiv || 'nu s-a putut', 'eroare');
  if (S.folder) S.deschise.add(S.folder.cod);
  await incarca();
}

async function redenumeste(f: Nod, nume: string): Promise<void> {
  const r = await cere('/api/structura/redenumeste', { cod: f.cod, nume });
  if (r.ok) mesaj(r.neschimbat ? 'Numele e același; nu s-a schimbat nimic.' : 'Folderul s-a redenumit.', 'ok');
  else mesaj(r.motiv || 'nu s-a putut redenumi', 'eroare');
  await incarca();
}

async function stergeFolder(f: Nod): Promise<void> {
  const ok = await dialog('Șterge folderul', `Ștergi folderul gol „${f.cod} ${f.nume}”?`, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (ok !== 'da') return;
  const r = await cere('/api/structura/sterge_folder', { cod: f.cod });
  if (r.ok) {
    mesaj('Folderul s-a șters.', 'ok');
    S.folder = f.parinte || null;
  } else if (r.plin) mesaj('Folderul nu e gol: mută sau șterge întâi actele și subfolderele din el.', 'eroare');
  else mesaj(r.motiv || 'nu s-a putut șterge', 'eroare');
  await incarca();
}

async function listaFolder(f: Nod, cuSub: boolean): Promise<void> {
  const acte: DocArb[] = [];
  const umbla = (n: Nod) => {
    acte.push(...n.a);
    if (cuSub) n.c.forEach(umbla);
  };
  umbla(f);
  const l: Lista = {
    titlu: `Actele din ${f.cod} ${f.nume}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${acte.length} acte${cuSub ? ', cu subfolderele' : ''}`,
    coloane: [
      { titlu: 'Cod', latime: 1.4 },
      { titlu: 'Act', latime: 4.5 },
      { titlu: 'Data', latime: 1.3 },
      { titlu: 'Expiră', latime: 1.3 },
      { titlu: 'Scadența', latime: 1.3 },
    ],
    randuri: acte.map((d) => [d.cod, numeAfisat(d), dataRo(d.f.data), dataRo(d.f.exp), dataRo(d.f.scadenta)]),
  };
  await trimiteLista(l, `Lista ${f.nume}.pdf`);
}
