import { logoUrl } from "../config";

/** The product logo, 100 × 20 px times `size`. */
export function Logo({ size = 1 }: { size?: number }) {
  return <img src={logoUrl} alt="logo" width={100 * size} height={20 * size} loading="eager" className="mb-1" />;
}
