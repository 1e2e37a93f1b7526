// Folder work: the shown folder's view with renaming, its documents, its
// printable list and removal, and new folders made from typed paths. Typed
// names and paths stay, per folder, until they are done: a refusal or
// another view does not drop them.

import { cere } from './api';
import { dataRo } from './fields';
import type { Lista } from './pdf';
import { h, mesaj, dialog, fold } from './ui';
import { lista } from './vlist';
import { nr } from './texte';
import { S, DocArb, Nod, asteaptaIntregul, deschideAct, incarca, numeAfisat } from './state';
import { muta, puneInFiset } from './actions';
import { trimiteLista } from './lists';

const ciorneNume = new Map<string, string>(); // by folder code
const ciorneCai = new Map<string, string>(); // by folder code, "" for the top
const noteCai = new Map<string, string>(); // what the last generation said

export function vedereFolder(): Node[] {
  const f = S.vazut;
  const out: Node[] = [];
  const sub = f ? f.cod : '';
  out.push(
    h('h2', { 'data-t': 'titlu-folder' }, f ? `${f.cod} ${f.nume}` : 'Fișetul întreg'),
    h('p', { class: 'slab' }, f ? `${f.cale} · ${f.total === undefined ? 'se încarcă…' : nr(f.total, 'act', 'acte')}` : 'Aici creezi folderele de la rădăcina fișetului.'),
  );
  if (f) {
    const inNume = h('input', { type: 'text', value: ciorneNume.get(f.cod) ?? f.nume, 'aria-label': 'Numele nou', 'data-t': 'nume-nou' }) as HTMLInputElement;
    inNume.addEventListener('input', () => ciorneNume.set(f.cod, inNume.value));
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
          h('button', { 'data-t': 'muta-aici', disabled: !S.bifate.size, onclick: () => muta([...S.bifate], f) }, `Mută aici actele bifate (${S.bifate.size})`),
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
  cai.value = ciorneCai.get(sub) ?? '';
  cai.addEventListener('input', () => ciorneCai.set(sub, cai.value));
  const nota = noteCai.get(sub);
  out.push(
    h(
      'div',
      { class: 'caseta' },
      h('h3', {}, f ? 'Subfoldere noi aici' : 'Foldere noi'),
      h('p', { class: 'slab' }, 'Un drum pe rând, numele despărțite prin „/”; folderele care există deja se refolosesc, anii (2024) devin foldere de an.'),
      cai,
      nota ? h('p', { class: 'caseta pericol', 'data-t': 'nota-cai', role: 'alert' }, nota) : null,
      h('div', { class: 'actiuni' }, h('button', { class: 'principal', 'data-t': 'genereaza', onclick: () => genereaza(sub, cai.value) }, 'Creează folderele')),
    ),
  );
  if (f?.varf) {
    out.push(h('p', { class: 'slab', 'data-t': 'acte-folder-se-incarca' }, 'Se încarcă actele din folder…'));
  } else if (f && f.a.length) {
    out.push(h('h3', {}, `Actele din folder (${f.a.length})`), lista(f.a, (d) => randDocFolder(d), '', 'acte-folder', (d) => d.cale));
  }
  return out;
}

function randDocFolder(d: DocArb): HTMLElement {
  return h(
    'div',
    { class: `rand${S.act === d.cale ? ' ales' : ''}`, 'data-cale': d.cale, onclick: () => deschideAct(d.cale) },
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
  if (r.ok) {
    mesaj(`Foldere create: ${r.facute}.`, 'ok');
    ciorneCai.delete(sub);
    noteCai.delete(sub);
  } else {
    // The program makes the folders before the refused name and stops
    // there; the text stays, so only the name needs mending (folders that
    // exist are reused the next time).
    const facute = Number(r.facute) || 0;
    const inainte = facute
      ? `${nr(facute, 'folder de dinaintea lui s-a creat', 'foldere de dinaintea lui s-au creat')} totuși; cele de după, nu.`
      : 'Nu s-a creat niciun folder.';
    const t = typeof r.nume === 'string' ? `„${r.nume}”: ${r.motiv}. ${inainte} Îndreaptă numele și apasă din nou.` : `${r.motiv || 'nu s-a putut'}.`;
    noteCai.set(sub, t);
    mesaj(t, 'eroare');
  }
  if (S.vazut) S.deschise.add(S.vazut.cod);
  await incarca();
}

async function redenumeste(f: Nod, nume: string): Promise<void> {
  const frati = (f.parinte ? f.parinte.c : S.arbore).filter((x) => x !== f);
  const la = frati.find((x) => fold(x.nume.trim()) === fold(nume.trim()));
  if (la) {
    const r = await dialog(
      'Același nume',
      `În același loc există deja „${la.cod} ${la.nume}”. Două foldere cu același nume se încurcă ușor. Redenumești oricum „${f.cod} ${f.nume}” în „${nume.trim()}”?`,
      [{ text: 'Redenumește oricum', valoare: 'da', fel: 'principal' }],
    );
    if (r !== 'da') return;
  }
  const r = await cere('/api/structura/redenumeste', { cod: f.cod, nume });
  if (r.ok) {
    ciorneNume.delete(f.cod);
    mesaj(r.neschimbat ? 'Numele e același; nu s-a schimbat nimic.' : 'Folderul s-a redenumit.', r.neschimbat ? 'info' : 'ok');
  } else {
    ciorneNume.set(f.cod, nume);
    mesaj(`Folderul nu s-a redenumit: ${r.motiv || 'motiv necunoscut'}`, 'eroare');
  }
  await incarca();
}

async function stergeFolder(f: Nod): Promise<void> {
  const ok = await dialog('Șterge folderul', `Ștergi folderul gol „${f.cod} ${f.nume}”?`, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (ok !== 'da') return;
  const r = await cere('/api/structura/sterge_folder', { cod: f.cod });
  if (r.ok) {
    mesaj('Folderul s-a șters.', 'ok');
    S.vazut = f.parinte || null;
    if (S.folder === f) S.folder = f.parinte || null;
  } else if (r.plin) mesaj('Folderul nu e gol: mută sau șterge întâi actele și subfolderele din el.', 'eroare');
  else mesaj(r.motiv || 'nu s-a putut șterge', 'eroare');
  await incarca();
}

async function listaFolder(f: Nod, cuSub: boolean): Promise<void> {
  // The subfolders' documents are all there only with the whole tree.
  if (!S.intreg) {
    mesaj('Fișetul se încarcă… lista se face când a venit tot.', 'info');
    await asteaptaIntregul();
    const acum = S.noduri.get(f.cod);
    if (!acum) return;
    f = acum;
  }
  const acte: DocArb[] = [];
  const umbla = (n: Nod) => {
    acte.push(...n.a);
    if (cuSub) n.c.forEach(umbla);
  };
  umbla(f);
  const l: Lista = {
    titlu: `Actele din ${f.cod} ${f.nume}`,
    subtitlu: `Făcută la ${new Date().toLocaleDateString('ro-RO')} · ${nr(acte.length, 'act', 'acte')}${cuSub ? ', cu subfolderele' : ''}`,
    coloane: [
      { titlu: 'Cod', latime: 1.4, intreg: true },
      { titlu: 'Act', latime: 4.5 },
      { titlu: 'Data', latime: 1.3, intreg: true },
      { titlu: 'Expiră', latime: 1.3, intreg: true },
      { titlu: 'Scadența', latime: 1.3, intreg: true },
    ],
    randuri: acte.map((d) => [d.cod, numeAfisat(d), dataRo(d.f.data), dataRo(d.f.exp), dataRo(d.f.scadenta)]),
  };
  await trimiteLista(l, `Lista ${f.nume}.pdf`);
}
