import { describe, expect, it } from "vitest";
import { highLow, hourLabel, isDaytime, SAMPLE_FORECAST, upcomingHours, weatherView } from "./weather";

describe("weather card computations", () => {
  it.each([
    ["before sunrise", "2026-01-12T07:35", false],
    ["at sunrise", "2026-01-12T07:36", true],
    ["midday", "2026-01-12T12:00", true],
    ["at sunset", "2026-01-12T16:59", true],
    ["after sunset", "2026-01-12T17:00", false],
    ["unparseable time", "soon", false],
  ])("day or night: %s", (_, now, day) => {
    expect(isDaytime(now, "2026-01-12T07:36", "2026-01-12T16:59")).toBe(day);
  });

  it.each([
    ["2026-01-12T00:00", "12AM"],
    ["2026-01-12T07:30", "7AM"],
    ["2026-01-12T12:00", "12PM"],
    ["2026-01-12T19:00", "7PM"],
  ])("hour %s reads %s", (time, label) => {
    expect(hourLabel(time)).toBe(label);
  });

  it("takes highs and lows over the first 24 hours only, each rounded up", () => {
    const temps = [...Array.from({ length: 23 }, () => 10), -3.5, 40];
    expect(highLow(temps)).toEqual({ high: 10, low: -3 });
    expect(highLow([1.1, 2.01])).toEqual({ high: 3, low: 2 });
  });

  it("starts the hour row at the first hour not earlier than now and takes the count asked", () => {
    const times = ["2026-01-12T09:00", "2026-01-12T10:00", "2026-01-12T11:00", "2026-01-12T12:00"];
    const temps = [9.2, 10.1, 11, 12.5];
    expect(upcomingHours(times, temps, "2026-01-12T09:30", 2)).toEqual([
      { label: "10AM", temperature: 11 },
      { label: "11AM", temperature: 11 },
    ]);
    expect(upcomingHours(times, temps, "2026-01-12T10:00", 6).map((h) => h.label)).toEqual(["10AM", "11AM", "12PM"]);
    expect(upcomingHours(times, temps, "2026-01-13T00:00", 6)).toEqual([]);
  });

  it("uses the sample forecast for a null result and survives a result of the wrong shape", () => {
    expect(weatherView(null, 6)).toEqual(weatherView(SAMPLE_FORECAST, 6));
    expect(weatherView(null, 5).hours).toHaveLength(5);
    const broken = weatherView({ current: "x", hourly: { time: [1], temperature_2m: ["a"] } }, 6);
    expect(broken).toMatchObject({ isDay: false, hours: [], unit: "" });
  });
});
