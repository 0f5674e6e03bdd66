import { parseJsonSecurely } from "./secureJson";

type RepairState =
  | "root"
  | "finish"
  | "objectStart"
  | "objectAfterComma"
  | "objectKey"
  | "objectAfterKey"
  | "objectBeforeValue"
  | "objectAfterValue"
  | "arrayStart"
  | "arrayAfterComma"
  | "arrayAfterValue"
  | "string"
  | "stringEscape"
  | "number"
  | "literal";

const LITERALS = ["true", "false", "null"];
const isDigit = (char: string) => char >= "0" && char <= "9";
const literalCompletion = (partial: string) => {
  const literal = LITERALS.find((candidate) => candidate.startsWith(partial));
  return literal === undefined ? "" : literal.slice(partial.length);
};

/**
 * Turns an unfinished JSON text into one that parses: keeps the longest prefix
 * that ends on a complete token (dropping an unfinished key, a dangling comma
 * or colon, a trailing sign, dot or exponent marker, a trailing escape
 * backslash), then closes open strings, objects and arrays innermost first and
 * completes a partial `true`, `false` or `null`. Characters that cannot start
 * or continue a value are skipped.
 */
export function repairJson(input: string): string {
  const stack: RepairState[] = ["root"];
  let lastValidIndex = -1;
  let literalStart = 0;

  const top = () => stack[stack.length - 1];
  const replaceTop = (state: RepairState) => {
    stack[stack.length - 1] = state;
  };
  const startValue = (char: string, i: number, after: RepairState) => {
    let inner: RepairState;
    if (char === '"') inner = "string";
    else if (char === "t" || char === "f" || char === "n") {
      inner = "literal";
      literalStart = i;
    } else if (char === "-" || isDigit(char)) inner = "number";
    else if (char === "{") inner = "objectStart";
    else if (char === "[") inner = "arrayStart";
    else return;
    if (char !== "-") lastValidIndex = i;
    replaceTop(after);
    stack.push(inner);
  };
  const afterObjectValue = (char: string, i: number) => {
    if (char === ",") replaceTop("objectAfterComma");
    else if (char === "}") {
      lastValidIndex = i;
      stack.pop();
    }
  };
  const afterArrayValue = (char: string, i: number) => {
    if (char === ",") replaceTop("arrayAfterComma");
    else if (char === "]") {
      lastValidIndex = i;
      stack.pop();
    }
  };
  // A value ended by `char`: the enclosing container handles the terminator.
  const endScalar = (char: string, i: number) => {
    stack.pop();
    if (top() === "arrayAfterValue") afterArrayValue(char, i);
    else if (top() === "objectAfterValue") afterObjectValue(char, i);
  };

  for (let i = 0; i < input.length; i++) {
    const char = input[i];
    switch (top()) {
      case "root":
        startValue(char, i, "finish");
        break;
      case "objectStart":
        if (char === '"') replaceTop("objectKey");
        else if (char === "}") {
          lastValidIndex = i;
          stack.pop();
        }
        break;
      case "objectAfterComma":
        if (char === '"') replaceTop("objectKey");
        break;
      case "objectKey":
        if (char === '"') replaceTop("objectAfterKey");
        break;
      case "objectAfterKey":
        if (char === ":") replaceTop("objectBeforeValue");
        break;
      case "objectBeforeValue":
        startValue(char, i, "objectAfterValue");
        break;
      case "objectAfterValue":
        afterObjectValue(char, i);
        break;
      case "string":
        if (char === '"') {
          stack.pop();
          lastValidIndex = i;
        } else if (char === "\\") stack.push("stringEscape");
        else lastValidIndex = i;
        break;
      case "stringEscape":
        stack.pop();
        lastValidIndex = i;
        break;
      case "arrayStart":
        if (char === "]") {
          lastValidIndex = i;
          stack.pop();
        } else {
          lastValidIndex = i;
          startValue(char, i, "arrayAfterValue");
        }
        break;
      case "arrayAfterComma":
        startValue(char, i, "arrayAfterValue");
        break;
      case "arrayAfterValue":
        if (char === "," || char === "]") afterArrayValue(char, i);
        else lastValidIndex = i;
        break;
      case "number":
        if (isDigit(char)) lastValidIndex = i;
        else if (char === "," || char === "}" || char === "]") endScalar(char, i);
        else if (char !== "e" && char !== "E" && char !== "-" && char !== ".") stack.pop();
        break;
      case "literal": {
        const partial = input.substring(literalStart, i + 1);
        if (LITERALS.some((literal) => literal.startsWith(partial))) lastValidIndex = i;
        else endScalar(char, i);
        break;
      }
      case "finish":
        break;
    }
  }

  let result = input.slice(0, lastValidIndex + 1);
  for (let i = stack.length - 1; i >= 0; i--) {
    const state = stack[i];
    if (state === "string") result += '"';
    else if (state.startsWith("object")) result += "}";
    else if (state.startsWith("array")) result += "]";
    else if (state === "literal") result += literalCompletion(input.substring(literalStart));
  }
  return result;
}

/**
 * Parses a JSON text that may be cut anywhere: the text itself when it parses,
 * else its repaired form; `undefined` when neither parses.
 */
export function parsePartialJson(text: string): unknown {
  try {
    return parseJsonSecurely(text);
  } catch {
    try {
      return parseJsonSecurely(repairJson(text));
    } catch {
      return undefined;
    }
  }
}
