import { components, type OptionProps } from "react-select";
import type { Profile } from "./permissions";
import { UserIdentity } from "./UserAvatar";

/** One choice of the user picker: avatar, name and e-mail. */
export function CustomOptionComponent(props: OptionProps<Profile, false>) {
  const { name, email, image } = props.data;
  return (
    <components.Option {...props}>
      <UserIdentity name={name} email={email} image={image} />
    </components.Option>
  );
}
