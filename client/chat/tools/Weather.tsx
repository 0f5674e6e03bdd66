import { useNarrowWindow } from "../../core/hooks/useNarrowWindow";
import { weatherView } from "./weather";

function degrees(value: number): string {
  return Number.isNaN(value) ? "–" : String(value);
}

/** The forecast card: current temperature, the day's high and low, and the next hours. */
export function Weather({ result }: { result: unknown }) {
  const narrow = useNarrowWindow();
  const view = weatherView(result, narrow ? 5 : 6);
  const theme = view.isDay ? "bg-sky-300 text-sky-950" : "bg-indigo-950 text-indigo-50";
  const disc = view.isDay ? "bg-yellow-300" : "bg-indigo-100";
  return (
    <div className={`flex max-w-[500px] flex-col gap-4 rounded-2xl p-4 ${theme}`} data-testid="weather-card" data-daytime={view.isDay}>
      <div className="flex items-center justify-between">
        <div className="flex items-center gap-2">
          <div aria-hidden className={`size-10 rounded-full ${disc}`} />
          <div className="text-4xl font-medium" data-testid="weather-now">
            {degrees(view.temperature)}
            {view.unit}
          </div>
        </div>
        <div>{`H:${degrees(view.high)}° L:${degrees(view.low)}°`}</div>
      </div>
      <div className="flex justify-between">
        {view.hours.map((hour, i) => (
          <div key={i} className="flex flex-col items-center gap-1" data-testid="weather-hour">
            <div className="text-xs opacity-80">{hour.label}</div>
            <div aria-hidden className={`size-6 rounded-full ${disc}`} />
            <div className="text-sm">
              {hour.temperature}
              {view.hourUnit}
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
