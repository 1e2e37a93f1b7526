// The OLVI page: wires the views to the state's redraw hooks and starts.

import { S, Vedere, incarca, vede } from './state';
import { construieste, deseneazaCentru, pregatesteTastatura } from './layout';
import { construiesteArbore, deseneazaArbore, deseneazaBara, reimprospateazaRanduri } from './tree';
import { construiestePanou, deseneazaPanou } from './panel';
import { vedereMasa } from './desk';
import { vedereTermene } from './deadlines';
import { vedereTava } from './tray';
import { vedereSalvare } from './backup';
import { vedereParametri, citesteParametrii } from './parameters';
import { vedereFolder } from './folder';
import { importa, pregatesteTragere } from './import';
import { dupaText, porneste as pornesteCitirea, reimprospateaza as listeazaTextele } from './citire';

const vederi: Record<Vedere, () => Node[]> = {
  masa: vedereMasa,
  termene: vedereTermene,
  tava: vedereTava,
  salvare: vedereSalvare,
  parametri: vedereParametri,
  folder: vedereFolder,
};

vede.arbore = deseneazaArbore;
vede.randuriArbore = reimprospateazaRanduri;
vede.bara = deseneazaBara;
vede.centru = () => deseneazaCentru(vederi[S.vedere]());
vede.panou = deseneazaPanou;
vede.incarcat = () => void listeazaTextele();
// New text changes what a search finds.
dupaText.cheama = () => {
  if (S.cautare.trim()) vede.arbore();
};
vede.tot = () => {
  vede.arbore();
  vede.centru();
  vede.panou();
};

async function porneste(): Promise<void> {
  document.title = 'OLVI';
  construieste(construiesteArbore(), construiestePanou(), (f) => void importa(f));
  pregatesteTragere();
  pregatesteTastatura();
  await citesteParametrii();
  await incarca();
  await pornesteCitirea();
}

void porneste();
