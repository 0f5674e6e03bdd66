import { Component, type ErrorInfo, type ReactNode } from "react";

type State = { error: Error | null };

/** Replaces the whole interface by an error page when building it throws. */
export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: Error): State {
    return { error };
  }

  componentDidCatch(error: Error, info: ErrorInfo) {
    console.error("Error caught by ErrorBoundary:", error, info.componentStack);
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div role="alert" className="flex min-h-screen flex-col items-center justify-center gap-4 p-6 text-center">
        <h1 className="text-2xl font-semibold">Something went wrong</h1>
        <p className="text-gray-600">The application encountered an error. Please try refreshing the page.</p>
        <details className="max-w-xl text-left text-sm">
          <summary className="cursor-pointer">Error details</summary>
          <pre className="mt-2 whitespace-pre-wrap text-red-700">{error.toString()}</pre>
        </details>
        <button type="button" className="rounded bg-black px-4 py-2 text-white" onClick={() => this.setState({ error: null })}>
          Try again
        </button>
      </div>
    );
  }
}
