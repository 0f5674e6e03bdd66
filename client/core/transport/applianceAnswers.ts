// Announces that the appliance answered a request, so connections waiting to come back can try
// again at once instead of at their next scheduled attempt.
type Listener = () => void;

const listeners = new Set<Listener>();

export function onApplianceAnswer(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function reportApplianceAnswer(): void {
  for (const listener of [...listeners]) listener();
}
