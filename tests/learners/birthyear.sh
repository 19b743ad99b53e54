echo "Quel est ton age bro"
read -r age
printf 'Tu es nee en :%d' $((2017 - age))
