import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { ConfigForm } from "./ConfigForm";
import { formFields, type FormValues } from "./formFields";

function Harness({ schema, seen }: { schema: unknown; seen: FormValues[] }) {
  const [values, setValues] = useState<FormValues>({});
  return (
    <ConfigForm
      fields={formFields(schema)}
      values={values}
      onChange={(name, value) =>
        setValues((previous) => {
          const next = { ...previous, [name]: value };
          seen.push(next);
          return next;
        })
      }
    />
  );
}

describe("configuration form", () => {
  it("keeps a list's text as typed (blank lines too) while its value drops them", async () => {
    const seen: FormValues[] = [];
    render(<Harness schema={{ ALLOWED_PATHS: { type: "array", default: ["/tmp"] } }} seen={seen} />);
    const area = screen.getByLabelText("ALLOWED_PATHS");
    expect(area).toHaveProperty("value", "/tmp");
    await userEvent.type(area, "{Enter}{Enter}/var");
    expect(area).toHaveProperty("value", "/tmp\n\n/var");
    expect(seen.at(-1)).toEqual({ ALLOWED_PATHS: ["/tmp", "/var"] });
  });

  it("masks credentials and marks required settings", async () => {
    render(<Harness schema={{ API_KEY: { type: "string", required: true, description: "La chiave" }, HOST: { type: "string", secret: false } }} seen={[]} />);
    const key = screen.getByLabelText(/API_KEY/);
    expect(key).toHaveProperty("type", "password");
    expect(screen.getByLabelText("HOST")).toHaveProperty("type", "text");
    // One show button: the credential's, not the setting declared non-secret.
    await userEvent.click(screen.getByRole("button", { name: "Mostra valore" }));
    expect(key).toHaveProperty("type", "text");
    expect(screen.getByText("*")).toBeDefined();
    expect(key.getAttribute("placeholder")).toBe("La chiave");
  });
});
