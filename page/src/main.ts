// The OLVI page: wires the views to the state's hooks and starts.

import { S, Vedere, arata, incarca, vede } from './state';
import { construieste, deseneazaCentru } from './layout';
import { construiesteArbore, deseneazaArbore, deseneazaBara, focusArbore } from './tree';
import { construiestePanou, deseneazaPanou, focusPanou, recitesteFisa } from './panel';
import { fisaNesalvata, gardaFisei } from './card';
import { vedereMasa } from './desk';
import { vedereTermene } from './deadlines';
import { vedereTava } from './tray';
import { vedereSalvare } from './backup';
import { vedereParametri, citesteParametrii, parametriNesalvati } from './parameters';
import { vedereFolder } from './folder';
import { vedereCos, uitaCosul } from './cos';
import { importa, pregatesteTragere } from './import';
import { reimprospateazaListele } from './vlist';
import { altele, citesteStarea } from './fiset';
import { dupaText, porneste as pornesteCitirea, reimprospateaza as listeazaTextele } from './citire';
import { bannerConflicte } from './conflicte';

const vederi: Record<Vedere, () => Node[]> = {
  masa: vedereMasa,
  termene: vedereTermene,
  tava: vedereTava,
  salvare: vedereSalvare,
  parametri: vedereParametri,
  folder: vedereFolder,
  cos: vedereCos,
};

function focusPe(sel: string): boolean {
  const e = document.querySelector<HTMLElement>(sel);
  if (!e || (e as HTMLButtonElement).disabled) return false;
  e.focus();
  return true;
}

vede.arbore = deseneazaArbore;
vede.randuri = reimprospateazaListele;
vede.bara = deseneazaBara;
vede.centru = () => deseneazaCentru(vederi[S.vedere]());
vede.panou = deseneazaPanou;
vede.tot = () => {
  uitaCosul();
  vede.arbore();
  vede.centru();
  vede.panou();
};
vede.incarcat = () => void listeazaTextele();
// New text changes what a search finds.
dupaText.cheama = () => {
  if (S.cautare.trim()) vede.arbore();
};
vede.paraseste = gardaFisei;
vede.focusPanou = focusPanou;
vede.focusUrmatorul = (cale) => {
  if (!cale || !focusPe(`.centru [data-cale="${CSS.escape(cale)}"]`)) focusPanou();
};
vede.focusDupaFisa = (cale) => {
  if (!cale.startsWith('masa/')) return void focusPe('[data-t=salveaza-fisa]');
  // Next on the desk: filing, once a target folder is chosen.
  if (!focusPe('[data-t=pune-in-fiset]')) focusArbore();
};

// The conflict copies' banner among the cabinet's banners; after a take-in
// the cards and the state are read again.
altele.push((s) =>
  bannerConflicte(s.conflicte, async () => {
    await incarca();
    recitesteFisa();
    await citesteStarea();
  }),
);

async function porneste(): Promise<void> {
  document.title = 'OLVI';
  construieste({
    stanga: construiesteArbore(),
    panou: construiestePanou(),
    importa: (f) => void importa(f),
    schimba: async (v) => {
      await arata(v);
      return true;
    },
    dupaReimprospatare: recitesteFisa,
    nesalvat: () => fisaNesalvata() || parametriNesalvati(),
  });
  pregatesteTragere();
  await citesteStarea();
  await Promise.all([citesteParametrii(), incarca()]);
  await pornesteCitirea();
}

void porneste();
