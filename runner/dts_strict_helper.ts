// The module the strict sample imports.
export function helper(n: number): number {
  return n * 2;
}
