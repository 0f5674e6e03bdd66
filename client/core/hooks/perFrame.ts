export type Subscribe = (listener: () => void) => () => void;

/**
 * The same subscription, with its listener called at most once per animation frame however many
 * changes came in since the last one: a screen fed hundreds of messages a second draws once a frame.
 */
export function perFrame(subscribe: Subscribe): Subscribe {
  return (listener) => {
    let frame: number | null = null;
    const stop = subscribe(() => {
      frame ??= requestAnimationFrame(() => {
        frame = null;
        listener();
      });
    });
    return () => {
      stop();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  };
}
