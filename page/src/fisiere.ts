// What kind of file a name is: the tray takes PDFs and images.

export function extensie(name: string): string {
  const i = name.lastIndexOf('.');
  return i < 0 ? '' : name.slice(i + 1).toLowerCase();
}

export const IMAGINI = ['jpg', 'jpeg', 'png', 'gif', 'bmp', 'webp'];

export function seUneste(name: string): boolean {
  const e = extensie(name);
  return e === 'pdf' || IMAGINI.includes(e);
}
