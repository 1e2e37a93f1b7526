// What kind of file a name is: the tray takes PDFs and images.

export function extensie(name: string): string {
  const i = name.lastIndexOf('.');
  return i < 0 ? '' : name.slice(i + 1).toLowerCase();
}

// Images the browser shows by itself.
export const IMAGINI = ['jpg', 'jpeg', 'png', 'gif', 'bmp', 'webp'];
// Photos and scans decoded by ocr/imagini.mjs (HEIC from phones, TIFF
// from scanners and faxes, every page of it).
export const DECODATE = ['heic', 'heif', 'tif', 'tiff'];

export function seUneste(name: string): boolean {
  const e = extensie(name);
  return e === 'pdf' || IMAGINI.includes(e) || DECODATE.includes(e);
}

// The EXIF orientation of a JPEG (1 to 8; 1 when it has none): how the
// camera was held, which the stored pixels do not show.
export function orientareJpeg(b: Uint8Array): number {
  const v = new DataView(b.buffer, b.byteOffset, b.byteLength);
  if (b.length < 4 || v.getUint16(0) !== 0xffd8) return 1;
  let p = 2;
  while (p + 4 <= b.length) {
    const marker = v.getUint16(p);
    if ((marker & 0xff00) !== 0xff00 || marker === 0xffda) return 1;
    const lung = v.getUint16(p + 2);
    // APP1 "Exif\0\0", then a TIFF header and its first directory.
    if (marker === 0xffe1 && lung >= 16 && p + 2 + lung <= b.length && v.getUint32(p + 4) === 0x45786966 && v.getUint16(p + 8) === 0) {
      const t = p + 10;
      const mic = v.getUint16(t) === 0x4949;
      if (!mic && v.getUint16(t) !== 0x4d4d) return 1;
      const u16 = (o: number) => v.getUint16(o, mic);
      const ifd = t + v.getUint32(t + 4, mic);
      const sfarsit = p + 2 + lung;
      if (ifd + 2 > sfarsit) return 1;
      const n = u16(ifd);
      for (let i = 0; i < n; i++) {
        const e = ifd + 2 + i * 12;
        if (e + 12 > sfarsit) break;
        if (u16(e) === 0x0112) {
          const o = u16(e + 8);
          return o >= 1 && o <= 8 ? o : 1;
        }
      }
      return 1;
    }
    p += 2 + lung;
  }
  return 1;
}
