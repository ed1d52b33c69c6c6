# Program shapes the conversions are measured and compared on besides the generator's default:
# a name, then the generator's options. Sourced by run.sh and same-outputs.sh.
arc_heavy="--arcs 45 --compensation 8 --words 6"
shapes=(
  "arc-heavy|$arc_heavy"
  "2-digit G|--g-digits 2 --rapid 10"
  "Z and F|--z 80 --feed 80"
  "comments|--comments 20 --comment-length 100"
  "short|--short 70"
  "long|--words 20"
  "outside|--g-digits 2 --arcs 45 --compensation 8 --z 80 --feed 50 --comments 5 --comment-length 40"
  "hand-written|--comments 10 --word-comments 30 --compensation 12 --compensation-forms 60 --radius 10"
)
