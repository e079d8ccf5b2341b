// The HTML validator of the site's checks, with the rules the site keeps.
export async function siteValidator() {
  const { HtmlValidate } = await import("html-validate");
  return new HtmlValidate({
    extends: ["html-validate:recommended", "html-validate:document", "html-validate:a11y"],
    // Integrity hashes only for files from elsewhere: the site has none, and
    // from file:// a browser may refuse hashed files of the folder itself.
    rules: { "require-sri": ["error", { target: "crossorigin" }] },
  });
}
