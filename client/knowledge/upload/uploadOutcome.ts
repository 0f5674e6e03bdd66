/** Shared shape of the multipart upload calls: how they are sent and what they answer. */

export interface AuthenticatedRequestOptions extends RequestInit {
  /** Sign-in token; without one the request authenticates with a one-time token. */
  jwtToken?: string | null;
  /** Milliseconds to wait for the answer to start; by default 60 s plus the time to send the body. */
  timeout?: number;
}

/** Sends a request to the appliance with the sign-in authentication added. */
export type AuthenticatedRequest = (url: string, options?: AuthenticatedRequestOptions) => Promise<Response>;

export type UploadOutcome<T> =
  | { status: "uploaded"; value: T }
  | { status: "failed"; error: string }
  | { status: "cancelled" };

export interface UploadTarget {
  /** Appliance address without a trailing slash. */
  baseUrl: string;
  jwtToken?: string | null;
  /** Cancels the upload; an upload cancelled this way reports "cancelled". */
  signal?: AbortSignal;
  timeout?: number;
}

export function failed(error: string): UploadOutcome<never> {
  return { status: "failed", error };
}

/**
 * POSTs a multipart form and lets `interpret` read the answer. Cancellation by the
 * caller (before or during the transfer or while the answer is read) reports
 * "cancelled"; any other exception fails with its own text, else `fallbackError`.
 */
export async function postForm<T>(
  request: AuthenticatedRequest,
  target: UploadTarget,
  path: string,
  form: FormData,
  interpret: (response: Response) => Promise<UploadOutcome<T>>,
  fallbackError: string,
): Promise<UploadOutcome<T>> {
  const { baseUrl, jwtToken, signal, timeout } = target;
  if (signal?.aborted) return { status: "cancelled" };
  try {
    const response = await request(`${baseUrl}${path}`, { method: "POST", body: form, jwtToken, signal, timeout });
    return await interpret(response);
  } catch (error) {
    if (signal?.aborted) return { status: "cancelled" };
    return failed(error instanceof Error && error.message !== "" ? error.message : fallbackError);
  }
}

/** The body as JSON, or undefined when it is not JSON. */
export async function readJson(response: Response): Promise<unknown> {
  const text = await response.text();
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
