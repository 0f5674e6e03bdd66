import { ImageIcon } from "lucide-react";
import { useEffect, useState } from "react";
import { useDropzone } from "react-dropzone";

const accept = { "image/jpeg": [".jpg", ".jpeg"], "image/png": [".png"] };

/** A square drop area for a JPEG or PNG icon: the chosen file's preview, else the current icon. */
export function IconDrop({
  label,
  chosen,
  current,
  onChoose,
  disabled = false,
}: {
  label: string;
  chosen: File | null;
  current: string;
  onChoose: (file: File) => void;
  disabled?: boolean;
}) {
  const [preview, setPreview] = useState<{ file: File; url: string } | null>(null);
  useEffect(() => {
    if (!chosen) return;
    const reader = new FileReader();
    reader.onload = () => typeof reader.result === "string" && setPreview({ file: chosen, url: reader.result });
    reader.readAsDataURL(chosen);
    return () => reader.abort();
  }, [chosen]);

  const { getRootProps, getInputProps, isDragActive } = useDropzone({
    accept,
    multiple: false,
    disabled,
    onDropAccepted: ([file]) => file && onChoose(file),
  });
  const shown = chosen && preview?.file === chosen ? preview.url : current;
  // The file input stays outside the button-like drop area: an input inside it is a nested control.
  return (
    <>
      <div
        {...getRootProps({
          role: "button",
          "aria-label": label,
          className: `flex size-28 ${disabled ? "cursor-default" : "cursor-pointer"} items-center justify-center overflow-hidden rounded-xl border-2 border-dashed bg-gray-50 ${isDragActive ? "border-blue-500" : "border-gray-300"}`,
        })}
      >
        {shown ? <img src={shown} alt="" className="size-full object-cover" /> : <ImageIcon aria-hidden className="size-8 text-gray-400" />}
      </div>
      <input {...getInputProps()} data-testid="icon-input" />
    </>
  );
}
