// The record card: its 19 fields in the program's fixed order, their labels,
// the document types, and the figures computed for deposits and credits.

export const CAMPURI = [
  'den', 'tip', 'emit', 'data', 'exp', 'suma', 'moneda', 'prima', 'per', 'rate',
  'cu', 'obs', 'titular', 'principal', 'procent', 'impozit', 'constituit', 'luni', 'scadenta',
] as const;

export type Camp = (typeof CAMPURI)[number];
export type Fisa = Record<Camp, string>;

export function fisaGoala(): Fisa {
  const f = {} as Fisa;
  for (const c of CAMPURI) f[c] = '';
  return f;
}

export function areDate(f: Partial<Fisa> | undefined): boolean {
  return !!f && CAMPURI.some((c) => (f[c] || '').trim() !== '');
}

type Fel = 'text' | 'data' | 'numar' | 'tip' | 'moneda' | 'lung';

export interface DefCamp {
  nume: Camp;
  eticheta: string;
  fel: Fel;
  ajutor?: string;
}

export const DEF: Record<Camp, DefCamp> = {
  den: { nume: 'den', eticheta: 'Denumirea actului', fel: 'text', ajutor: 'devine numele fișierului în fișet' },
  tip: { nume: 'tip', eticheta: 'Tipul actului', fel: 'tip' },
  emit: { nume: 'emit', eticheta: 'Emis de', fel: 'text', ajutor: 'instituția sau firma care a dat actul' },
  data: { nume: 'data', eticheta: 'Data actului', fel: 'data' },
  exp: { nume: 'exp', eticheta: 'Expiră la', fel: 'data' },
  suma: { nume: 'suma', eticheta: 'Sumă', fel: 'numar', ajutor: 'de ex. suma asigurată sau valoarea actului' },
  moneda: { nume: 'moneda', eticheta: 'Moneda', fel: 'moneda' },
  prima: { nume: 'prima', eticheta: 'Prima de asigurare', fel: 'numar' },
  per: { nume: 'per', eticheta: 'Se plătește', fel: 'text', ajutor: 'lunar, trimestrial, anual…' },
  rate: { nume: 'rate', eticheta: 'Rata lunară', fel: 'numar' },
  cu: { nume: 'cu', eticheta: 'Încheiat cu', fel: 'text', ajutor: 'banca, asiguratorul, cealaltă parte' },
  obs: { nume: 'obs', eticheta: 'Observații', fel: 'lung' },
  titular: { nume: 'titular', eticheta: 'Titular', fel: 'text', ajutor: 'pe numele cui este actul' },
  principal: { nume: 'principal', eticheta: 'Suma depusă / împrumutată', fel: 'numar' },
  procent: { nume: 'procent', eticheta: 'Dobânda (% pe an)', fel: 'numar' },
  impozit: { nume: 'impozit', eticheta: 'Impozit pe dobândă (%)', fel: 'numar', ajutor: 'gol = cel din Parametri' },
  constituit: { nume: 'constituit', eticheta: 'Constituit / acordat la', fel: 'data' },
  luni: { nume: 'luni', eticheta: 'Durata (luni)', fel: 'numar' },
  scadenta: { nume: 'scadenta', eticheta: 'Scadența', fel: 'data' },
};

// Stored values stay as the program's plain forms; labels carry diacritics.
export interface Tip {
  valoare: string;
  eticheta: string;
  primele: Camp[];
}

export const TIPURI: Tip[] = [
  { valoare: 'act fara termen', eticheta: 'act fără termen', primele: ['den', 'tip', 'emit', 'data', 'titular', 'obs'] },
  { valoare: 'act cu termen', eticheta: 'act cu termen', primele: ['den', 'tip', 'emit', 'data', 'exp', 'titular', 'obs'] },
  { valoare: 'credit', eticheta: 'credit', primele: ['den', 'tip', 'cu', 'titular', 'principal', 'moneda', 'procent', 'constituit', 'luni', 'scadenta', 'rate', 'obs'] },
  { valoare: 'depozit', eticheta: 'depozit bancar', primele: ['den', 'tip', 'cu', 'titular', 'principal', 'moneda', 'procent', 'impozit', 'constituit', 'luni', 'scadenta', 'obs'] },
  { valoare: 'asigurare', eticheta: 'asigurare', primele: ['den', 'tip', 'cu', 'titular', 'suma', 'moneda', 'prima', 'per', 'data', 'exp', 'obs'] },
  { valoare: 'factura', eticheta: 'factură', primele: ['den', 'tip', 'emit', 'data', 'suma', 'moneda', 'scadenta', 'obs'] },
];

export function tipDupaValoare(v: string): Tip | undefined {
  const k = v.trim().toLowerCase();
  return TIPURI.find((t) => t.valoare === k || t.eticheta === k);
}

// Fields in display order for a type: its relevant ones, then the others.
export function ordine(tip: string): { primele: Camp[]; restul: Camp[] } {
  const t = tipDupaValoare(tip);
  const primele = t ? t.primele : (['den', 'tip', 'emit', 'data', 'exp', 'titular', 'obs'] as Camp[]);
  return { primele, restul: CAMPURI.filter((c) => !primele.includes(c)) };
}

// ---- dates: always stored as YYYY-MM-DD ----

// Years outside this range are typing slips ("31122026" read as 22026).
const AN_MIN = 1800;
const AN_MAX = 2199;

function iso(y: number, m: number, d: number): string | null {
  if (y < AN_MIN || y > AN_MAX) return null;
  const dt = new Date(Date.UTC(y, m - 1, d));
  if (dt.getUTCFullYear() !== y || dt.getUTCMonth() !== m - 1 || dt.getUTCDate() !== d) return null;
  return `${String(y).padStart(4, '0')}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
}

// Reads the forms people type: 15.01.2027, 15/01/2027, 15-01-2027 (day
// first, one separator throughout), 2027-01-15 and 15012027; null when the
// text is no date, so a date is never taken for another one.
export function normalizeazaData(s: string): string | null {
  const t = s.trim();
  let m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(t);
  if (m) return iso(+m[1], +m[2], +m[3]);
  m = /^(\d{1,2})([./-])(\d{1,2})\2(\d{4})$/.exec(t);
  if (m) return iso(+m[4], +m[3], +m[1]);
  m = /^(\d{2})(\d{2})(\d{4})$/.exec(t);
  if (m) return iso(+m[3], +m[2], +m[1]);
  return null;
}

export function dataRo(s: string): string {
  const n = normalizeazaData(s);
  if (!n) return s;
  const [y, m, d] = n.split('-');
  return `${d}.${m}.${y}`;
}

export function zileDeLa(azi: Date, s: string): number | null {
  const n = normalizeazaData(s);
  if (!n) return null;
  const [y, m, d] = n.split('-').map(Number);
  const t = Date.UTC(y, m - 1, d);
  const a = Date.UTC(azi.getFullYear(), azi.getMonth(), azi.getDate());
  return Math.round((t - a) / 86400000);
}

// zileDeLa for a date already in YYYY-MM-DD (a TermenFisa's), from the
// UTC day number of today (`aziUtc`): the lists ask it of every card.
export function zileDeLaIso(aziUtc: number, iso: string): number {
  const t = Date.UTC(+iso.slice(0, 4), +iso.slice(5, 7) - 1, +iso.slice(8, 10));
  return Math.round((t - aziUtc) / 86400000);
}
export function ziUtc(azi: Date): number {
  return Date.UTC(azi.getFullYear(), azi.getMonth(), azi.getDate());
}

export function adaugaLuni(s: string, luni: number): string | null {
  const n = normalizeazaData(s);
  if (!n || !Number.isFinite(luni)) return null;
  const [y, m, d] = n.split('-').map(Number);
  const tm = m - 1 + Math.round(luni);
  const ty = y + Math.floor(tm / 12);
  const mm = ((tm % 12) + 12) % 12 + 1;
  const last = new Date(Date.UTC(ty, mm, 0)).getUTCDate();
  return iso(ty, mm, Math.min(d, last));
}

// ---- numbers as people write them: 10.000,50 or 10000.5 or 10 000 ----

export function numar(s: string | undefined): number | null {
  if (!s) return null;
  let t = s.replace(/[\s\u00a0]/g, '').replace(/(lei|ron|eur|usd|%|€|\$)/gi, '');
  if (!t) return null;
  const virgula = t.lastIndexOf(',');
  const punct = t.lastIndexOf('.');
  if (virgula >= 0 && punct >= 0) {
    if (virgula > punct) t = t.replace(/\./g, '').replace(',', '.');
    else t = t.replace(/,/g, '');
  } else if (virgula >= 0) {
    t = t.replace(/,/g, '.');
  } else if (/^\d{1,3}(\.\d{3})+$/.test(t)) {
    t = t.replace(/\./g, '');
  }
  if (!/^-?\d+(\.\d+)?$/.test(t)) return null;
  return Number(t);
}

export function bani(v: number): string {
  return new Intl.NumberFormat('ro-RO', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(v);
}

// ---- deposits and credits ----

export interface Parametri {
  curs: string;
  impozit: string;
  rapid: string;
}

export interface Rand {
  eticheta: string;
  valoare: number;
}

export interface Calcul {
  titlu: string;
  moneda: string;
  randuri: Rand[];
  lei: boolean; // figures are also given in lei
  curs: number;
  scadenta: string | null;
  lipsa: string[]; // field labels still needed for the figures
}

export function esteLei(moneda: string): boolean {
  const m = moneda.trim().toLowerCase();
  return m === '' || m === 'lei' || m === 'ron';
}

// Interest, tax and net sum at maturity of a deposit (simple interest over the
// months), or the annuity figures of a credit; null for other types.
export function calculeaza(f: Fisa, p: Parametri): Calcul | null {
  const tip = tipDupaValoare(f.tip)?.valoare;
  if (tip !== 'depozit' && tip !== 'credit') return null;
  const P = numar(f.principal);
  const r = numar(f.procent);
  const n = numar(f.luni);
  const lipsa: string[] = [];
  if (P === null) lipsa.push(DEF.principal.eticheta);
  if (r === null) lipsa.push(DEF.procent.eticheta);
  if (n === null) lipsa.push(DEF.luni.eticheta);
  const moneda = f.moneda.trim() || 'lei';
  const curs = numar(p.curs) ?? 0;
  const lei = !esteLei(moneda) && moneda.toUpperCase() === 'EUR' && curs > 0;
  const scadenta = scadentaFisei(f)?.data ?? null;
  const c: Calcul = { titlu: '', moneda, randuri: [], lei, curs, scadenta, lipsa };
  if (tip === 'depozit') {
    c.titlu = 'La scadență (dobândă simplă)';
    if (lipsa.length) return c;
    const dobanda = (P! * r! * n!) / 1200;
    const cota = numar(f.impozit) ?? numar(p.impozit) ?? 10;
    const impozit = (dobanda * cota) / 100;
    c.randuri = [
      { eticheta: 'Suma depusă', valoare: P! },
      { eticheta: 'Dobânda brută', valoare: dobanda },
      { eticheta: `Impozit (${bani(cota).replace(/,00$/, '')}%)`, valoare: impozit },
      { eticheta: 'Dobânda netă', valoare: dobanda - impozit },
      { eticheta: 'Primești la scadență', valoare: P! + dobanda - impozit },
    ];
  } else {
    c.titlu = 'Credit (rate egale)';
    if (lipsa.length) return c;
    const i = r! / 1200;
    const rata = i === 0 ? P! / n! : (P! * i) / (1 - Math.pow(1 + i, -n!));
    const total = rata * n!;
    c.randuri = [
      { eticheta: 'Suma împrumutată', valoare: P! },
      { eticheta: 'Rata lunară calculată', valoare: rata },
      { eticheta: 'Dobânda totală', valoare: total - P! },
      { eticheta: 'Total de plătit', valoare: total },
    ];
  }
  return c;
}

// ---- deadlines a card holds ----

// The maturity of a deposit or the last payment of a credit: the typed
// `scadenta`, else the start date plus the months.
export function scadentaFisei(f: Fisa): { data: string; calculata: boolean } | null {
  if (f.scadenta.trim()) {
    const d = normalizeazaData(f.scadenta);
    return d ? { data: d, calculata: false } : null;
  }
  const tip = tipDupaValoare(f.tip)?.valoare;
  if (tip !== 'depozit' && tip !== 'credit') return null;
  const n = numar(f.luni);
  if (n === null) return null;
  const d = adaugaLuni(f.constituit, n);
  return d ? { data: d, calculata: true } : null;
}

export interface TermenFisa {
  camp: 'exp' | 'scadenta';
  data: string; // YYYY-MM-DD
  ce: string; // what falls due, as the lists say it
  calculata: boolean;
}

export function termeneleFisei(f: Fisa): TermenFisa[] {
  // Most cards hold no date at all: they are passed over before any
  // parsing, since the desk and the tree ask this of every card.
  if (!f.exp && !f.scadenta && (!f.luni || !f.constituit)) return [];
  const out: TermenFisa[] = [];
  const e = f.exp ? normalizeazaData(f.exp) : null;
  if (e) out.push({ camp: 'exp', data: e, ce: 'expiră', calculata: false });
  const s = scadentaFisei(f);
  if (s) {
    const tip = tipDupaValoare(f.tip)?.valoare;
    const ce = tip === 'credit' ? 'ultima rată' : tip === 'depozit' ? 'scadența depozitului' : 'scadență';
    out.push({ camp: 'scadenta', data: s.data, ce, calculata: s.calculata });
  }
  return out;
}
