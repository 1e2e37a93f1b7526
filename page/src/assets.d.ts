// esbuild's base64 loader turns a font file into its base64 text.
declare module '*.ttf' {
  const base64: string;
  export default base64;
}
