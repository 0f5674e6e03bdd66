/** Computations of the weather card over an hourly forecast with local, zone-less times. */
import { isObject } from "./jsonValue";

export interface Forecast {
  current: { time: string; temperature_2m: number };
  current_units: { temperature_2m: string };
  hourly: { time: string[]; temperature_2m: number[] };
  hourly_units: { temperature_2m: string };
  daily: { sunrise: string[]; sunset: string[] };
}

export interface HourSlot {
  label: string;
  temperature: number;
}

export interface WeatherView {
  isDay: boolean;
  temperature: number;
  unit: string;
  high: number;
  low: number;
  hours: HourSlot[];
  hourUnit: string;
}

/** Shown when the tool answered nothing: a plain autumn day, values of no importance. */
export const SAMPLE_FORECAST: Forecast = {
  current: { time: "2024-10-07T13:00", temperature_2m: 18.4 },
  current_units: { temperature_2m: "°C" },
  hourly: {
    time: Array.from({ length: 24 }, (_, h) => `2024-10-07T${String(h).padStart(2, "0")}:00`),
    temperature_2m: [12, 11.6, 11.2, 10.9, 10.7, 10.6, 11, 12.1, 13.5, 15, 16.4, 17.3, 18, 18.4, 18.5, 18.1, 17.4, 16.2, 15.1, 14.3, 13.8, 13.4, 13, 12.7],
  },
  hourly_units: { temperature_2m: "°C" },
  daily: { sunrise: ["2024-10-07T07:09"], sunset: ["2024-10-07T18:43"] },
};

/** Local time of a zone-less ISO text in ms, NaN when it does not parse. */
function timeOf(text: unknown): number {
  return typeof text === "string" ? new Date(text).getTime() : NaN;
}

function list<T>(value: unknown, keep: (item: unknown) => item is T): T[] {
  return Array.isArray(value) ? value.filter(keep) : [];
}
const isText = (item: unknown): item is string => typeof item === "string";
const isNumber = (item: unknown): item is number => typeof item === "number" && Number.isFinite(item);

function field(record: unknown, key: string): unknown {
  return isObject(record) ? record[key] : undefined;
}

/** "7PM", "12AM": the hour on a 12-hour clock, no minutes. */
export function hourLabel(time: string): string {
  const date = new Date(time);
  if (Number.isNaN(date.getTime())) return "";
  const hour = date.getHours();
  return `${hour % 12 === 0 ? 12 : hour % 12}${hour < 12 ? "AM" : "PM"}`;
}

/** Day from the first sunrise to the first sunset, both included. */
export function isDaytime(currentTime: unknown, sunrise: unknown, sunset: unknown): boolean {
  const now = timeOf(currentTime);
  return timeOf(sunrise) <= now && now <= timeOf(sunset);
}

/** Highest and lowest of the first 24 hourly temperatures, each rounded up. */
export function highLow(temperatures: readonly number[]): { high: number; low: number } {
  const day = temperatures.slice(0, 24).map(Math.ceil);
  if (day.length === 0) return { high: NaN, low: NaN };
  return { high: Math.max(...day), low: Math.min(...day) };
}

/** `count` consecutive hours from the first one not earlier than the current time. */
export function upcomingHours(times: readonly string[], temperatures: readonly number[], currentTime: unknown, count: number): HourSlot[] {
  const now = timeOf(currentTime);
  const start = times.findIndex((time) => timeOf(time) >= now);
  if (start < 0) return [];
  return times.slice(start, start + count).flatMap((time, i) => {
    const temperature = temperatures[start + i];
    return temperature === undefined ? [] : [{ label: hourLabel(time), temperature: Math.ceil(temperature) }];
  });
}

/** Everything the card shows; missing fields give empty values instead of failing. */
export function weatherView(result: unknown, hourCount: number): WeatherView {
  const forecast = result === null || result === undefined ? SAMPLE_FORECAST : result;
  const current = field(forecast, "current");
  const hourly = field(forecast, "hourly");
  const daily = field(forecast, "daily");
  const temperatures = list(field(hourly, "temperature_2m"), isNumber);
  const currentTime = field(current, "time");
  const temperature = field(current, "temperature_2m");
  return {
    isDay: isDaytime(currentTime, list(field(daily, "sunrise"), isText)[0], list(field(daily, "sunset"), isText)[0]),
    temperature: typeof temperature === "number" ? Math.ceil(temperature) : NaN,
    unit: String(field(field(forecast, "current_units"), "temperature_2m") ?? ""),
    ...highLow(temperatures),
    hours: upcomingHours(list(field(hourly, "time"), isText), temperatures, currentTime, hourCount),
    hourUnit: String(field(field(forecast, "hourly_units"), "temperature_2m") ?? ""),
  };
}
