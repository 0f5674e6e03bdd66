import { Search, X } from "lucide-react";

type Props = {
  label: string;
  value: string;
  onChange: (value: string) => void;
  /** With a clear button (×) while the field holds text. */
  clearable?: boolean;
  /** Height of the field. */
  size?: "large" | "medium";
};

/** The big search field in the band at the top of the area screens. */
export function SearchField({ label, value, onChange, clearable = false, size = "medium" }: Props) {
  return (
    <div className="relative w-full">
      <Search className="pointer-events-none absolute left-4 top-1/2 size-5 -translate-y-1/2 text-gray-400" />
      <input
        type="search"
        aria-label={label}
        placeholder={label}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className={`w-full rounded-2xl border border-white/60 bg-white pl-12 shadow-sm outline-none focus:ring-2 focus:ring-blue-300 [&::-webkit-search-cancel-button]:hidden ${size === "large" ? "h-14 text-base" : "h-12"} ${clearable ? "pr-12" : "pr-4"}`}
      />
      {clearable && value && (
        <button
          type="button"
          aria-label="Clear search"
          onClick={() => onChange("")}
          className="absolute right-3 top-1/2 flex size-8 -translate-y-1/2 items-center justify-center rounded-full hover:bg-gray-100"
        >
          <X className="size-4" />
        </button>
      )}
    </div>
  );
}
