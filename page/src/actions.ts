// What the user does to documents: filing a desk document, bringing copies
// out, moving and undoing a move, deleting, the phone copy, export, opening.
// A batch reports each document that was not done, with its name and the
// reason, in a report that stays until read; those stay ticked, and a batch
// that did nothing does not look like a success.

import { Refused, cere, get } from './api';
import { h, mesaj, dialog, raport, randRaport } from './ui';
import { focusInLista, focusPeCale, undeE } from './vlist';
import { S, Act, ActFisa, DocArb, Nod, cautaAdus, deschideAct, eroare, gasesteAct, grupe, incarca, numeAfisat, anunta, cereri } from './state';

export async function simplu(ruta: string, p: Record<string, string>, ok: string): Promise<void> {
  try {
    await get(ruta, p);
    mesaj(ok, 'ok');
  } catch (e) {
    eroare(e);
  }
}

// After an action the focus goes to the row of the first of `cai` that a
// list shows (in the list `t` when given), else to the row that now stands
// where the document was (`loc`), else it stays where it is while that is
// still on the page, else to the tree: never to the page itself, where the
// arrows do nothing.
function focusDupa(cai: (string | undefined)[], loc: { t: string; i: number } | null = null, t = ''): void {
  for (const c of cai) if (c && focusPeCale(c, t)) return;
  if (loc && focusInLista(loc.t, loc.i)) return;
  const a = document.activeElement as HTMLElement | null;
  if (a && a !== document.body && a.isConnected && !(a as HTMLButtonElement).disabled) return;
  focusInLista('arbore', 0);
}

// Unfolds the folders down to the document `cale`, so the tree shows it.
function desfaLa(cale: string): void {
  for (let n = S.acte.get(cale)?.folder; n; n = n.parinte) S.deschise.add(n.cod);
  anunta('arbore');
}

function folderulLui(cale: string): string {
  return cale.slice(0, cale.lastIndexOf('/'));
}

// Filing a desk document into `tinta` (the target folder by default).
// Filing a brought-out copy elsewhere than its original's folder moves the
// original there: that is asked first.
export async function puneInFiset(cale: string, tinta?: Nod): Promise<void> {
  const f = tinta || S.folder;
  if (!f) return mesaj('Alege întâi folderul țintă în fișet.', 'eroare');
  const adus = cautaAdus(cale);
  if (adus && !adus.lipsa && folderulLui(adus.orig) !== f.cale) {
    const r = await dialog(
      'Muți originalul?',
      h(
        'div',
        {},
        h('p', {}, `„${numeAfisat(adus)}” e o copie scoasă din fișet. Dacă o pui în ${f.cod} ${f.nume}, originalul se mută din ${adus.orig.replace(/^ACTE\//, '')} acolo.`),
      ),
      [{ text: `Mută originalul în ${f.cod}`, valoare: 'da', fel: 'principal' }],
    );
    if (r !== 'da') return;
  }
  const eraPeMasa = [...S.masa.noi, ...S.masa.completare].filter((a) => a.cale.startsWith('masa/'));
  const i = eraPeMasa.findIndex((a) => a.cale === cale);
  try {
    const r = await get<{ cod: string; suprascris: boolean; mutat: boolean }>('/api/salveaza', { cale, sub: f.cod });
    S.ultimulCod = r.cod;
    const cum = r.suprascris ? ' (originalul a rămas la locul lui)' : r.mutat ? ' (originalul s-a mutat aici)' : '';
    mesaj(`Pus în fișet cu codul ${r.cod}${cum}.`, 'ok');
    S.deschise.add(f.cod);
    for (let p = f.parinte; p; p = p.parinte) S.deschise.add(p.cod);
    S.act = null;
    await incarca();
    const nou = [...S.acte.values()].find((d) => d.cod === r.cod);
    if (nou) await deschideAct(nou.cale);
    // The next desk document in the same order is where the work goes on.
    const urm = eraPeMasa.slice(i + 1).find((a) => gasesteAct(a.cale));
    cereri.focusUrmatorul(urm?.cale ?? null);
  } catch (e) {
    eroare(e, 'Nu s-a pus în fișet');
  }
}

export async function adu(cai: string[]): Promise<void> {
  const deja = cai.filter((c) => S.acte.get(c)?.masa);
  const trimise = cai.filter((c) => !S.acte.get(c)?.masa);
  let aduse = 0, dejaServer = 0, gresite = 0;
  for (const g of grupe(trimise)) {
    try {
      const r = await get<{ aduse: number; deja: number; gresite: number }>('/api/adu', { cai: g });
      aduse += r.aduse;
      dejaServer += r.deja;
      gresite += r.gresite;
    } catch (e) {
      return eroare(e);
    }
  }
  await incarca();
  // Which ones failed: those that are still not out after the reload.
  const rele = trimise.filter((c) => !S.acte.get(c)?.masa);
  for (const c of cai) if (!rele.includes(c)) S.bifate.delete(c);
  anunta('bara');
  // On the desk, to the copy brought out; elsewhere to the original's row.
  const copie = S.masa.aduse.find((a) => a.orig === cai[0])?.cale;
  focusDupa(S.vedere === 'masa' ? [copie, cai[0]] : [cai[0]]);
  const total = deja.length + dejaServer;
  const parti = [`Scoase pe masă: ${aduse}`];
  if (total) parti.push(`erau deja pe masă: ${total}`);
  if (!gresite && !rele.length) {
    mesaj(parti.join('; ') + '.', aduse ? 'ok' : 'info');
    return;
  }
  const rap = raport(`${parti.join('; ')}; nu s-au putut scoate: ${Math.max(gresite, rele.length)}`, aduse ? 'partial' : 'eroare');
  for (const c of rele) rap.corp.append(randRaport(numeDoc(c), 'nu s-a putut copia pe masă (fișierul nu se poate citi sau masa e plină); a rămas bifat', 'eroare'));
}

function numeDoc(cale: string): string {
  const d = gasesteAct(cale);
  return d ? `${d.cod ? `${d.cod} ` : ''}${numeAfisat(d)}` : cale.split('/').pop() || cale;
}

// The highest position number among a folder's entries.
function pozitiaMaxima(f: Nod): number {
  let m = 0;
  for (const x of [...f.c, ...f.a]) {
    const n = Number(x.cod.split('.').pop());
    if (Number.isFinite(n) && n < 100 && n > m) m = n;
  }
  return m;
}

// Moves `cai` into `tinta` (the target folder by default), one report line
// for each document that did not move.
export async function muta(cai: string[], tinta?: Nod): Promise<void> {
  const f = tinta || S.folder;
  if (!f) return mesaj('Alege întâi folderul țintă (clic pe numele lui în fișet).', 'eroare');
  const refuzate: { cale: string; motiv: string }[] = [];
  const deja: string[] = [];
  const trimise: string[] = [];
  for (const c of cai) {
    const d = S.acte.get(c);
    if (d && d.folder === f) deja.push(c);
    else if (d?.masa) refuzate.push({ cale: c, motiv: 'are o copie scoasă pe masă: pune copia înapoi sau șterge-o întâi' });
    else trimise.push(c);
  }
  const liber = 99 - pozitiaMaxima(f);
  const mutate: { din: string; la: string }[] = [];
  let oprit = false;
  for (const g of grupe(trimise)) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, sub: f.cod });
      mutate.push(...r.mutate);
    } catch (e) {
      eroare(e, 'Nu s-a mutat');
      oprit = true;
      break;
    }
  }
  const mutateDin = new Set(mutate.map((m) => m.din));
  trimise.forEach((c, k) => {
    if (mutateDin.has(c)) return;
    if (oprit) refuzate.push({ cale: c, motiv: 'nu s-a trimis: mutarea s-a oprit' });
    else if (k >= liber) refuzate.push({ cale: c, motiv: `${f.cod} ${f.nume} e plin (are deja 99 de poziții)` });
    else refuzate.push({ cale: c, motiv: 'nu s-a putut muta (e deschis în alt program sau nu mai e acolo)' });
  });
  // Names before the reload, which changes the paths.
  const nume = new Map(refuzate.map((x) => [x.cale, numeDoc(x.cale)]));
  if (mutate.length) S.ultimaMutare = mutate;
  if (S.act) {
    const m = mutate.find((x) => x.din === S.act);
    if (m) S.act = m.la;
  }
  for (const c of [...mutateDin, ...deja]) S.bifate.delete(c);
  for (let p: Nod | undefined = f; p; p = p.parinte) S.deschise.add(p.cod);
  await incarca();
  // To the row of the document moved (the open one first), in the tree.
  focusDupa([S.act && mutate.some((m) => m.la === S.act) ? S.act : undefined, mutate[0]?.la, ...deja], null, 'arbore');
  const unde = `${f.cod} ${f.nume}`;
  if (!refuzate.length) {
    if (mutate.length) mesaj(`Mutate în ${unde}: ${mutate.length}${deja.length ? `; erau deja acolo: ${deja.length}` : ''}.`, 'ok');
    else mesaj(`Nimic de mutat: ${deja.length === 1 ? 'actul e' : 'actele sunt'} deja în ${unde}.`, 'info');
    return;
  }
  const titlu = `Mutate în ${unde}: ${mutate.length}; nu s-au putut muta: ${refuzate.length}${deja.length ? `; erau deja acolo: ${deja.length}` : ''}`;
  const rap = raport(titlu, mutate.length ? 'partial' : 'eroare', 'raport-mutare');
  for (const x of refuzate) rap.corp.append(randRaport(nume.get(x.cale)!, x.motiv, 'eroare'));
  rap.corp.append(h('p', { class: 'slab' }, 'Actele nemutate au rămas bifate.'));
}

export async function anuleazaMutarea(): Promise<void> {
  const m = S.ultimaMutare;
  if (!m?.length) return;
  const inapoi: { din: string; la: string }[] = [];
  for (const g of grupe(m.map((x) => `${x.la}\t${x.din}`))) {
    try {
      const r = await get<{ mutate: { din: string; la: string }[]; rele: number }>('/api/muta', { cai: g, inapoi: '1' });
      inapoi.push(...r.mutate);
      if (S.act) {
        const x = r.mutate.find((y) => y.din === S.act);
        if (x) S.act = x.la;
      }
    } catch (e) {
      return eroare(e);
    }
  }
  const puse = new Set(inapoi.map((x) => x.din));
  const rele = m.filter((x) => !puse.has(x.la));
  const nume = new Map(rele.map((x) => [x.la, numeDoc(x.la)]));
  S.ultimaMutare = null;
  await incarca();
  if (inapoi.length) desfaLa(inapoi[0].la);
  focusDupa([inapoi[0]?.la], null, 'arbore');
  if (!rele.length) return mesaj(`Puse înapoi: ${inapoi.length}.`, 'ok');
  const rap = raport(`Puse înapoi: ${inapoi.length}; nu s-au putut pune înapoi: ${rele.length}`, inapoi.length ? 'partial' : 'eroare', 'raport-mutare');
  for (const x of rele) {
    rap.corp.append(randRaport(nume.get(x.la)!, `a rămas în ${folderulLui(x.la).replace(/^ACTE\/?/, '') || 'fișet'}: locul vechi (${x.din.replace(/^ACTE\//, '')}) e ocupat sau nu mai există, ori actul e deschis`, 'eroare'));
  }
}

export async function sterge(cale: string): Promise<void> {
  const adus = cautaAdus(cale);
  const nume = numeAfisat(gasesteAct(cale) || { nume: cale });
  let optiuni: { v: string; text: string }[];
  let intro: string;
  if (adus && !adus.lipsa) {
    intro = `„${nume}” e o copie scoasă din fișet. Copia de pe masă se șterge. Ce se întâmplă cu originalul din fișet (${adus.orig})?`;
    optiuni = [
      { v: '2', text: 'Originalul rămâne în fișet, cu fișa lui (se șterge doar copia).' },
      { v: '1', text: 'Originalul merge la coș, cu fișa lui; de acolo se poate pune înapoi pe masă.' },
      { v: '0', text: 'Originalul se șterge definitiv, împreună cu fișa lui.' },
    ];
  } else if (adus) {
    intro = `„${nume}” e o copie al cărei original nu mai există în fișet.`;
    optiuni = [
      { v: '2', text: 'Se șterge doar copia (fișa ei rămâne).' },
      { v: '0', text: 'Se șterge copia împreună cu fișa ei.' },
    ];
  } else {
    intro = `Ștergi „${nume}”?`;
    optiuni = [
      { v: '1', text: 'Merge la coș, de unde se poate pune înapoi pe masă, cu fișa lui.' },
      { v: '0', text: 'Se șterge definitiv, împreună cu fișa lui.' },
    ];
  }
  const corp = h(
    'div',
    {},
    h('p', {}, intro),
    optiuni.map((o, i) =>
      h('label', { class: 'optiune' }, h('input', { type: 'radio', name: 'pastrez', value: o.v, checked: i === 0 }), ' ', o.text),
    ),
  );
  const r = await dialog('Ștergere', corp, [{ text: 'Șterge', valoare: 'da', fel: 'pericol' }]);
  if (r !== 'da') return;
  const pastrez = (corp.querySelector('input[name=pastrez]:checked') as HTMLInputElement).value;
  // The row that takes its place gets the focus.
  const loc = undeE(cale);
  try {
    await get('/api/sterge', { cale, pastrez });
    const cum = !adus
      ? pastrez === '1' ? `„${nume}” e în coș.` : `„${nume}” s-a șters definitiv.`
      : adus.lipsa ? `Copia „${nume}” s-a șters.`
      : pastrez === '1' ? `Copia „${nume}” s-a șters; originalul e în coș.`
      : pastrez === '0' ? `Copia „${nume}” și originalul s-au șters definitiv.`
      : `Copia „${nume}” s-a șters; originalul a rămas în fișet.`;
    mesaj(cum, 'ok');
    if (S.act === cale) S.act = null;
    S.tava = S.tava.filter((c) => c !== cale);
    await incarca();
    focusDupa([], loc);
  } catch (e) {
    // A partial answer changed the cabinet all the same (the original went,
    // the copy stayed): the desk and the tree are read again.
    if (e instanceof Refused && e.answer.partial) {
      mesaj(`„${nume}”: ${e.message}`, 'eroare');
      await incarca();
      return;
    }
    eroare(e, `„${nume}” nu s-a șters`);
  }
}

export async function telefon(cale: string): Promise<void> {
  try {
    const r = await get<{ folder: string; nume: string; exista: boolean }>('/api/telefon', { cale });
    mesaj(`Copiat pentru telefon: ${r.folder} → ${r.nume}${r.exista ? ' (a înlocuit copia mai veche)' : ''}.`, 'ok');
  } catch (e) {
    eroare(e, 'Copia pentru telefon nu s-a făcut');
  }
}

export async function exporta(cale: string, a: Act | ActFisa | DocArb | undefined): Promise<void> {
  const ext = cale.includes('.') ? cale.slice(cale.lastIndexOf('.')) : '';
  const nume = a?.den ? `${a.den}${ext}` : '';
  mesaj('Alege folderul în fereastra care s-a deschis…', 'info');
  const r = await cere('/api/exporta', { cale, nume });
  if (r.ok) mesaj(`Copia e în: ${r.unde}`, 'ok');
  else if (r.anulat) mesaj('Export anulat.', 'info');
  else mesaj(`Exportul nu s-a făcut: ${r.motiv}`, 'eroare');
}
